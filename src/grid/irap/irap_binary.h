// IRAP binary grids (first int32 32, then -996, big-endian): a header of
// three Fortran records, then the values in records of their own, read by
// offset without loading the file.
#pragma once

#include <memory>

#include "grid/grid_file.h"
#include "grid/grid_source.h"

namespace borehole {

// Layout, big-endian, in records of int32 L, L bytes, int32 L again:
//   record 1 (L 32): int32 -996, int32 NY, f32 XORI, XMAX, YORI, YMAX, XINC,
//   YINC; record 2 (L 16): int32 NX, f32 ROT, X0, Y0; record 3 (L 28): seven
//   int32, not read;
// then records of f32 values, NX * NY in all, row by row from YORI, each row
// from XORI (commonly one row a record, but any split is read). Node-
// registered: the first node at (XORI, YORI), the last at XORI + XINC * (NX
// - 1), YORI + YINC * (NY - 1). A grid turned by ROT (degrees, anticlockwise
// about the first node) or whose rows run toward -Y (a negative YINC) has
// the lattice irapRotatedLattice gives it, XMAX and YMAX unused. A value at
// or above 1e30, or NaN, is blank.
//
// Refuses, as InputError(path, 0, ...), before any value is read: a file
// that ends inside the header (naming the field); a header record whose
// length is not its own or whose two markers disagree; a first value other
// than -996; XORI ... YINC or ROT that are not finite; NX or NY below 1 or
// whose product passes the 32-bit range; XINC not positive; YINC not
// positive on a grid of the map's axes, 0 on another; on a grid of the
// map's axes, a spacing that does not fit XMAX (YMAX) to a thousandth of
// itself; a lattice
// checkLattice refuses. In a regular file, also before any value is read, a
// value record (numbered from 4, named with its byte offset) whose length
// is no positive multiple of 4, whose markers disagree, that holds more
// values than are left to the header's count, or that the file ends in;
// and a file that ends before NX * NY values. readNodes refuses the same of
// a pipe, read in sequence, as it reaches them. The markers are read
// through 64 KiB of buffers' slot 0, so records of one value each take no
// more reads than rows do, whatever the grid's size. buffers must outlive
// the source.
std::unique_ptr<GridSource> openIrapBinary(GridFile file, ReadBuffers& buffers);

}  // namespace borehole
