// Rasters through GDAL, whose libraries are loaded only when a grid needs
// them: a run over grids of our own formats starts without them (GDAL and
// what it links take a hundred libraries and tens of MiB to load).
#pragma once

#include <string>

#include "grid/gdal/gdal_raster.h"

namespace borehole {

// openGdalRaster of the GDAL module, which is loaded on the first call from
// beside the program (its build folder) or from the library folder it is
// installed in. Throws InputError(path, 0, ...) when the module cannot be
// loaded, naming where it was looked for.
GdalOpening openWithGdal(const std::string& path, bool network);

}  // namespace borehole
