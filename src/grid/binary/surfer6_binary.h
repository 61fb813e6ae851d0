// Surfer 6 binary grids ("DSBB"): a header of counts and extent, then one
// 4-byte float per node, read by offset without loading the file.
#pragma once

#include <memory>

#include "grid/grid_file.h"
#include "grid/grid_source.h"

namespace borehole {

// Layout, little-endian: "DSBB", int16 nx, int16 ny, f64 xlo, xhi, ylo, yhi,
// zlo, zhi (56 bytes), then nx * ny f32 values row by row from ylo, each row
// from xlo. Node-registered: the first node at (xlo, ylo), the last at (xhi,
// yhi). A value at or above 1.70141e38, or NaN, is blank.
//
// Refuses, as InputError(path, 0, ...), before any value is read: a file
// that ends inside the header (naming the field), a lattice checkLattice
// refuses (counts below 1 among them), and a regular file shorter than the
// 56 + 4 * nx * ny bytes its header announces. readNodes refuses a pipe that
// ends before a wanted value. buffers must outlive the source.
std::unique_ptr<GridSource> openSurfer6Binary(GridFile file, ReadBuffers& buffers);

}  // namespace borehole
