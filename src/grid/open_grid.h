// Which reader a grid file needs, known from its first bytes, never from
// its name.
#pragma once

#include <memory>
#include <string>

#include "grid/grid_source.h"

namespace borehole {

// Opens the grid at path with the reader its content asks for:
// - "DSAA": Surfer 6 text; "DSBB": Surfer 6 binary; "DSRB": Surfer 7 binary;
//   a first field of -996: IRAP classic ASCII; the big-endian int32s 32 and
//   -996: IRAP binary; a first line that is not a comment of "@NAME, GRID,
//   N": ZMAP+ (zmapLook; its comments are followed up to 1 MiB);
// - any other regular file: a raster of kGdalFormats that GDAL opens (when
//   built with BOREHOLE_WITH_GDAL);
// - what is left and reads as text (no control bytes but white space in its
//   first 64 bytes): Surfer 6 text, whose first line may be anything.
// A path on the network (networkFileSystem) goes to GDAL alone, when
// buffers.network allows it.
// A file that is no regular one is never given to GDAL; with buffers.held
// set, its bytes are held for every later reading in the run (HeldGrids).
// Throws InputError when the file cannot be opened, when a path names the
// network and buffers.network is not set, when a binary file is of a format
// GDAL reads but cannot open (with GDAL's reason), when a file that no
// reader takes is of a format that GDAL knows and does not read here (a
// VRT: naming the driver), when no reader takes it (naming what it starts
// with and the formats read: so too a file the Surfer text reader refuses
// whose first kilobyte holds a NUL or mostly bytes no text holds), and
// whatever the reader refuses. buffers must outlive the source.
std::unique_ptr<GridSource> openGrid(const std::string& path, ReadBuffers& buffers);

}  // namespace borehole
