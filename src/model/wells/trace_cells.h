// The cells a well path passes over on one grid: its MD cut where it
// crosses the lattice's lines, each piece named by the nodes a reading
// there uses (the cell's node for the cell rule, the four nodes around it
// for bilinear), or marked off the grid. The nodes of a trace are the ones
// to read (GridSource::readNodes); picks.h then finds the surface's
// crossings along the same trace.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/lattice.h"
#include "model/column/interpolation.h"
#include "model/wells/lattice_path.h"

namespace borehole {

// A piece of the path, fromMd < toMd on one segment, over which a reading
// of the grid uses the same nodes. The pieces of a trace follow each other
// down the path without gaps, from its top MD to its bottom MD.
struct TracedSpan {
  std::size_t segment = 0;
  double fromMd = 0, toMd = 0;
  // Whether the method reads the grid here: the cell rule holds the
  // location (findCell), and for bilinear it lies within the nodes as well
  // (withinNodes), as a column is read.
  bool onGrid = false;
  Cell cell;  // the cell that holds the piece (findCell), when onGrid
  // The nodes read, when onGrid: the cell's node four times for the cell
  // rule; for bilinear the corners as findCorners lists them.
  std::array<int32_t, 4> nodes{};
};

struct CellTrace {
  GridLattice lattice;
  Method method = Method::cell;
  std::vector<TracedSpan> spans;
};

// The trace of path over lattice by method, the path's points taken into
// the lattice's axes by toLattice (affine). The path is cut where it
// crosses a line of the lattice on which the reading can change: the cell
// rule's cell edges, a raster's pixel edges, and for bilinear the node
// lines as well; each piece takes the reading of its middle point by the
// rules of model/cell_rule.h and model/interpolation.h, and next pieces
// with the same reading are joined. A location on a line, where the rules
// decide between two cells, therefore counts with the piece it ends or
// begins, not by the rule; it changes nothing but at that single MD.
// Arcs are cut where the lattice X or Y turns back, and each crossing is
// found along the arc itself, not a chord.
CellTrace traceCells(const WellPath& path, const GridLattice& lattice, Method method,
                     const ToLattice& toLattice);

// Adds the nodes that trace reads to nodes, keeping nodes ascending without
// repeats, as GridSource::readNodes wants them; the traces of several
// wells over one grid add to one list.
void addTracedNodes(const CellTrace& trace, std::vector<int32_t>& nodes);

}  // namespace borehole
