// Which reader a grid file needs, known from its first bytes, never from
// its name.
#pragma once

#include <memory>
#include <string>

#include "grid/grid_source.h"

namespace borehole {

// Opens the grid at path with the reader its content asks for:
// - "DSAA": Surfer 6 text; "DSBB": Surfer 6 binary; "DSRB": Surfer 7 binary;
//   a first field of -996: IRAP classic ASCII;
// - any other regular file: whatever raster GDAL opens (when built with
//   BOREHOLE_WITH_GDAL);
// - what is left and reads as text (no control bytes but white space in its
//   first bytes): Surfer 6 text, whose first line may be anything.
// Throws InputError when the file cannot be opened, when a binary file is of
// a format GDAL knows but cannot open (with GDAL's reason), when no reader
// takes it (naming what it starts with and the formats read), and whatever
// the reader refuses. buffers must outlive the source.
std::unique_ptr<GridSource> openGrid(const std::string& path, ReadBuffers& buffers);

}  // namespace borehole
