// IRAP classic ASCII grids (first field -996): a header of nineteen fields,
// then the values, streamed once through a buffer, converting only the
// fields at the wanted nodes.
#pragma once

#include <memory>

#include "grid/grid_file.h"
#include "grid/grid_source.h"

namespace borehole {

// Layout: fields separated by white space, lines not counted:
//   -996 NY XINC YINC   XMIN XMAX YMIN YMAX   NX ROT X0 Y0   seven fields
// (zeros), then NX * NY values row by row from YMIN, each row from XMIN.
// Node-registered: the first node at (XMIN, YMIN), the last at (XMAX,
// YMAX). A grid turned by ROT (degrees, anticlockwise about the first node)
// or whose rows run toward -Y (a negative YINC) has the lattice
// irapRotatedLattice gives it, XMAX and YMAX unused. A value at or above 9999900 is blank; a field that is no number
// ("nan", a word, "1.5m") reads 0 and is marked as no number.
//
// Refuses, as InputError(path, line, ...): a file that ends inside the
// header; NX or NY that are not whole numbers, or below 1, or whose product
// passes the 32-bit range; XINC, YINC, XMIN ... YMAX or ROT that are not
// numbers; on a grid of the map's axes, a spacing that is not positive or
// that does not fit the extent (XMAX must be XMIN + XINC * (NX - 1) to a
// thousandth of XINC, and so for Y); on another, XMIN, YMIN, XINC, YINC or
// ROT that are not finite, XINC not positive or YINC 0; a lattice
// checkLattice refuses.
// readNodes refuses a file of fewer than NX * NY values, and warns
// (warnings()) of more, counted up to kMaxSpaceBytes past the last. A UTF-8
// byte order mark before the header is passed. buffers must outlive the
// source.
std::unique_ptr<GridSource> openIrapAscii(GridFile file, ReadBuffers& buffers);

}  // namespace borehole
