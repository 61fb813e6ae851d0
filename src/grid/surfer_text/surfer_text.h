// Surfer 6 text grids ("DSAA" and any text in that layout): the grid of
// get_grid.h read as a GridSource, streaming the file once through a small
// buffer and converting only the fields at the wanted nodes.
#pragma once

#include <memory>

#include "grid/grid_file.h"
#include "grid/grid_source.h"
#include "grid/surfer_text/scan/value_scan.h"

namespace borehole {

// Reads the header of file (its head included) and returns the source.
// Refuses what getGRID's header refuses, and a lattice checkLattice
// refuses (at the line of the counts). A value at or above 1.70141e38 is
// blank. readNodes refuses what getGRID's values refuse, and warns
// (warnings()) of more values than the header announces, counted up to
// about ScanOptions::maxSeparatorBytes past the last; lineOf gives the line
// of any field readNodes returned, 0 for another offset.
std::unique_ptr<GridSource> openSurferText(GridFile file, ReadBuffers& buffers);

// The same with the scan's knobs set, for tests.
std::unique_ptr<GridSource> openSurferText(GridFile file, ReadBuffers& buffers,
                                           const ScanOptions& options);

}  // namespace borehole
