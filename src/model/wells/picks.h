// Picks: where a well path crosses one gridded surface, as MDs down the
// path, found along a trace of its cells (model/trace_cells.h) once the
// nodes the trace reads are known. The caller gets the map X and Y (and
// TVDSS) of a pick from the path at its MD (WellPath::onSegment of its
// segment, or WellPath::at).
//
// Per grid, as a column reads one: traceCells of each well over the grid's
// lattice, addTracedNodes of every trace into one list, GridSource::
// readNodes of that list once, then findPicks of each well over what was
// read (blank by the source's isBlank), through spanEntries of its trace,
// made once for all the slices of the lattice.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/value_sense.h"
#include "model/wells/trace_cells.h"

namespace borehole {

// Where the path lies against the surface.
enum class Side { above, below, on, unknown };

// A crossing of the surface, MD growing: down from above it to below it,
// or up from below to above.
enum class Passing { down, up };

struct Pick {
  double md = 0;
  std::size_t segment = 0;  // of the path, where md lies
  Passing passing = Passing::down;
  // Cell rule only: the surface steps across the path's elevation at a
  // cell edge; md is the edge. Otherwise the path meets the surface at md.
  bool step = false;
  // The cell that holds the pick's location (findCell; at a step, the cell
  // the path enters), and the surface's value there at md, as the grid
  // holds it.
  Cell cell;
  double value = 0;
  // At a step, the value of the cell the path leaves.
  double valueBefore = 0;
};

// A stretch of the path over which the surface is not known: off the grid
// (the reading of traceCells' onGrid fails) or over a blank. A crossing in
// it is not a pick; before and after say on which side the path leaves and
// finds the surface again, unknown at the path's top and bottom.
struct Gap {
  double fromMd = 0, toMd = 0;
  bool offGrid = false;  // some of it lies off the grid
  bool blank = false;    // some of it over a blank node
  Side before = Side::unknown, after = Side::unknown;
};

struct PickResult {
  std::vector<Pick> picks;  // in increasing MD
  std::vector<Gap> gaps;    // in increasing MD, never two next to each other
  // The side of the path's first and last point; unknown in a gap.
  Side top = Side::unknown, bottom = Side::unknown;
  bool overGrid = false;  // some of the path lies over the grid, blank or not
  // Whether the path lies above (below) the surface somewhere it is known.
  bool everAbove = false, everBelow = false;
};

// Why a path and a surface have no pick.
enum class NoPickReason {
  above,    // where the surface is known the path stays above it
  below,    // where the surface is known the path stays below it
  outside,  // no part of the path lies over the grid, or it passes from one
            // side to the other only off it
  blank,    // it would cross, or could, only over blanked nodes
};

struct NoPick {
  NoPickReason reason = NoPickReason::above;
  // blank: from the first to the last MD of the blank gaps where it could
  // cross; outside, when the path lies over the grid: the gap off it where
  // it passes from one side to the other. 0 otherwise.
  double fromMd = 0, toMd = 0;
};

// The value of a node of the grid, none when it is blank. Called only with
// nodes the trace reads (addTracedNodes). A value that is not finite counts
// as a blank here; the caller refuses one as a column does, if it would.
using NodeValueAt = std::function<std::optional<double>(int32_t node)>;

// The crossings of the surface by path along trace (made by traceCells of
// the same path and toLattice; a path has at least two stations, as the
// well readers give it).
//
// The surface: for the cell rule, each span's cell's value; for bilinear,
// the interpolation of the span's four nodes at each point (as
// model/interpolation.h: a blank corner blanks the span). The path is
// compared with it by elevation (-TVDSS) or by depth (TVDSS) as sense
// says of the values.
//
// A pick is where the path passes from one side of the surface to the
// other: at the MD where it meets it, or for the cell rule at the cell edge
// where the surface steps across the path. A path that only touches the
// surface and turns back gives no pick; one that runs along it gives one
// pick where it leaves its side; one that begins or ends on it gives a pick
// there, passing as the rest of it does. After a gap the side is found
// afresh. Exact but for rounding along straight segments (a bilinear
// surface is a quadratic in MD there, split where it turns) and for the
// cell rule along arcs (split where the elevation turns); for bilinear
// along arcs each span is also sampled at eight equal steps, so that two
// crossings closer than an eighth of a span (a graze) may both be missed.
// Each MD is found by halving to the last double. A span over which the
// path clears its nodes' range (by far more than rounding) is told from
// those bounds alone, as its samples would tell it.
PickResult findPicks(const WellPath& path, const CellTrace& trace, const ToLattice& toLattice,
                     const NodeValueAt& valueAt, ValueSense sense = ValueSense::elevation);

// Where each span of trace finds its nodes among the nodes a grid read
// (ascending without repeats, as a SliceGrid holds them): per span, the
// index in nodes of each of its four nodes, -1 off the grid and for a node
// not read. Made once per trace for all the slices that share the lattice.
using SpanEntries = std::vector<std::array<int32_t, 4>>;
SpanEntries spanEntries(const CellTrace& trace, const std::vector<int32_t>& nodes);

// findPicks over the values a grid read (values and blank, one each for
// the nodes that entries, from spanEntries of trace, index): the result of
// findPicks with nodeValues of the same nodes, values and blank, without a
// search per node.
PickResult findPicks(const WellPath& path, const CellTrace& trace, const ToLattice& toLattice,
                     const SpanEntries& entries, const std::vector<double>& values,
                     const std::vector<uint8_t>& blank, ValueSense sense = ValueSense::elevation);

// Why result holds no pick; none when it holds one.
// - outside: no span of the trace lies on the grid.
// - blank: a gap with a blank part where the path may cross: its sides are
//   not one and the same (they differ, or one is unknown or on the
//   surface, as at the path's top or bottom). A gap left and found again on
//   the same side counts as that side.
// - outside again: the path lies on both sides where the surface is known,
//   so it crosses in a gap, and in none with a blank part.
// - above or below: the side of the path where the surface is known; a
//   path that only lies on the surface where it is known counts as above.
std::optional<NoPick> whyNoPick(const PickResult& result);

// A NodeValueAt over the values a grid read for nodes (ascending), as a
// SliceGrid holds them: blank where blank[i] is set, or where the node was
// not read. Keeps references to the three.
NodeValueAt nodeValues(const std::vector<int32_t>& nodes, const std::vector<double>& values,
                       const std::vector<uint8_t>& blank);

}  // namespace borehole
