// Surfer 7 binary grids (tag "DSRB"): tagged sections, of which the GRID
// section gives the lattice and the DATA section one 8-byte float per node,
// read by offset without loading the file.
#pragma once

#include <memory>

#include "grid/grid_file.h"
#include "grid/grid_source.h"

namespace borehole {

// Layout, little-endian: sections of a 4-byte id and a uint32 size (the
// bytes that follow). "DSRB" first, holding int32 version 1 or 2; "GRID":
// int32 nRow, int32 nCol, f64 xLL, yLL, xSize, ySize, zMin, zMax, rotation,
// blankValue; "DATA": nRow * nCol f64 values row by row from yLL, each row
// from xLL. Other sections (faults among them) are skipped by their size.
// Node-registered: the first node at (xLL, yLL), the last at (xLL + xSize *
// (nCol - 1), yLL + ySize * (nRow - 1)). Blank: version 1, a value at or
// above blankValue; version 2, a value equal to it; NaN in both.
//
// Refuses, as InputError(path, 0, ...), before any value is read: a file
// that ends inside a section header or the GRID fields (naming the field) or
// inside a skipped section, a version other than 1 and 2, a GRID section
// shorter than its fields or after another, a missing GRID or DATA section,
// a file whose first 16 sections hold no GRID or no DATA (naming the ones
// found), DATA before GRID, counts below 1 or beyond the 32-bit range, a spacing
// that is not positive, a rotation other than 0, a DATA size other than 8 *
// nRow * nCol, a regular file that ends before the DATA section does, and a
// lattice checkLattice refuses. readNodes refuses a pipe that ends before a
// wanted value. buffers must outlive the source.
std::unique_ptr<GridSource> openSurfer7Binary(GridFile file, ReadBuffers& buffers);

}  // namespace borehole
