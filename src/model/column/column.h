// The borehole column: every slice's value at map locations, each slice
// located on its own grid. The grids are read once, whatever the number of
// locations, keeping only the values of the nodes the locations use; each
// location's column is then made on demand, so that output can be written
// as it comes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grid/grid_source.h"
#include "core/input_error.h"
#include "model/column/interpolation.h"
#include "model/column/node_entries.h"
#include "model/column/cell_rule.h"
#include "project/project.h"

namespace borehole {

// One slice at one location.
struct SliceAt {
  // The cell on this slice's own grid; none when the grid does not hold the
  // location, as the method judges it (bilinear: within the nodes).
  std::optional<Cell> cell;
  double value = 0;    // by the method, as the grid holds it
  bool blank = false;  // blanked by the format's rule, or an interpolation
                       // that meets a blanked node
  Corners corners{};
  std::array<double, 4> cornerValues{};
  std::array<bool, 4> cornerBlank{};
  int lattice = 0;  // the first slice whose grid has this slice's lattice
};

// Whether slice's grid does not hold the location: the slice is outside.
inline bool isOutside(const SliceAt& slice) { return !slice.cell; }

struct LocationColumn {
  Location at;
  std::optional<Cell> cell;  // slice 0's cell, the one a heading names
  std::vector<SliceAt> slices;

  // Every slice's value, in project order: the window's zValue.
  std::vector<double> zValues() const;
};

// Whether the location is outside: some slice's grid does not hold it. Such
// a location still gets its record in every format, its outside slices
// marked, and fails the run; the window refuses to draw it.
bool isOutside(const LocationColumn& column);

// One slice's grid as far as the locations need it.
struct SliceGrid {
  std::string path;
  GridLattice lattice;
  // The first slice with this lattice. Only that slice holds the nodes and
  // whether the method uses each: its later slices read the same nodes, in
  // the same order.
  int latticeOf = 0;
  std::vector<int32_t> nodes;   // the nodes the locations use, ascending
  NodeEntries entries;          // the index of nodes
  std::vector<uint8_t> used;    // whether the method reads each (not only the band)
  std::vector<double> values;   // the value of each of those nodes
  std::vector<uint8_t> blank;   // whether each is blank
};

class Borehole {
public:
  Method method = Method::cell;
  std::vector<SliceGrid> slices;
  // Fields that hold no number at a node a reading uses.
  std::vector<InputWarning> warnings;

  // The column at a location; at need not be one the grids were read for,
  // but then the nodes it needs may be missing (an outside slice results).
  LocationColumn columnAt(Location at) const;
  // The same into column, whose storage is used again: a run of many
  // locations allocates nothing per location. Safe to call from several
  // threads at once.
  void columnAt(Location at, LocationColumn& column) const;

  // What to say of a column that some slice's grid does not hold: one
  // message per lattice that misses it, each ending with the first such
  // slice's sliceLabel, slice 0's as any other's.
  std::vector<std::string> outsideMessages(const LocationColumn& column,
                                           const Project& project) const;
};

// The nodes that some sites use on one lattice, ascending without repeats,
// and whether the method reads each (else it is only shown in a band).
struct WantedNodes {
  std::vector<int32_t> nodes;
  std::vector<uint8_t> used;
};
// The nodes that count locations use on lattice, location i given by
// locationAt(i): the cell's node, which the cell rule reads, and the four
// around each location, which bilinear reads and every band shows.
WantedNodes wantedNodes(const GridLattice& lattice, std::size_t count,
                        const std::function<Location(std::size_t)>& locationAt, Method method);

// The nodes wanted on a lattice: asked once for each lattice of a project.
using NodesOn = std::function<WantedNodes(const GridLattice&)>;

// Reads every slice's grid once, at the nodes nodesOn wants on its lattice,
// and refuses as readBorehole below does. With buffers.held set, a grid that
// is no regular file is held whole once its slice is read (or refused then,
// as HeldBytes::read refuses), for later readings through the same held;
// without it, such a grid that two slices list is held for this reading.
Borehole readBoreholeAt(const Project& project, const NodesOn& nodesOn, Method method,
                        ReadBuffers& buffers);

// Reads every slice's grid in turn as readBoreholeAt does, handing each to
// visit as soon as it is read (k, the slice's grid, and the first slice's
// of its lattice, whose nodes its values follow), then letting its values
// go: memory holds one slice's values at a time, and each lattice's nodes.
// The warnings of the reading are added to warnings.
using SliceVisitor =
    std::function<void(int k, const SliceGrid& slice, const SliceGrid& latticeOwner)>;
void eachSliceGrid(const Project& project, const NodesOn& nodesOn, ReadBuffers& buffers,
                   std::vector<InputWarning>& warnings, const SliceVisitor& visit);

// Reads every slice's grid once for count locations, location i given by
// locationAt(i). Throws InputError naming the grid and the slice that lists
// it: a grid that cannot be opened or read, one no reader takes, one whose
// lattice cannot locate anything, a value that is not finite at a node the
// method uses (the cell's node for cell, the four corners for bilinear).
Borehole readBorehole(const Project& project, std::size_t count,
                      const std::function<Location(std::size_t)>& locationAt,
                      Method method, ReadBuffers& buffers);
Borehole readBorehole(const Project& project, const std::vector<Location>& at,
                      Method method = Method::cell);

}  // namespace borehole
