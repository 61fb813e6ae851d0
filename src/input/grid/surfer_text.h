// Surfer 6 text grids ("DSAA" and any text in that layout): the grid of
// get_grid.h read as a GridSource, streaming the file once through a small
// buffer and converting only the fields at the wanted nodes.
#pragma once

#include <memory>

#include "input/grid/grid_file.h"
#include "input/grid/grid_source.h"

namespace borehole {

// Reads the header of file (its head included) and returns the source.
// Refuses what getGRID's header refuses, and a lattice checkLattice
// refuses. A value at or above 1.70141e38 is blank.
std::unique_ptr<GridSource> openSurferText(GridFile file, ReadBuffers& buffers);

}  // namespace borehole
