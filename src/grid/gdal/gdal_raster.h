// Rasters that GDAL opens (GeoTIFF, ESRI ASCII, ZMAP+, netCDF, ...): band 1,
// its pixels read one by one or a few at a time, never the whole raster.
// Built only with BOREHOLE_WITH_GDAL.
#pragma once

#include <memory>
#include <string>

#include "grid/grid_source.h"

namespace borehole {

// Opens path with GDAL, read-only, with every raster driver but those of the
// Surfer family and the generic XYZ text driver (the Surfer files are our
// own readers' work; a text that only XYZ would take is a Surfer text grid).
// ZMAP+ headers are taken as pixel centres, ESRI ASCII values as 8-byte
// floats. GDAL prints nothing: its messages go into the refusals.
//
// The lattice is pixel-registered: node (column j, row i) is the centre of
// the pixel j columns from the lowest X and i rows from the lowest Y, so a
// north-up raster is presented bottom row first. The band's nodata value
// and NaN are blank; values are the band's own, without its scale and offset.
//
struct GdalOpening {
  std::unique_ptr<GridSource> raster;  // null when no driver opens the file
  // When a driver knows the file but cannot open it: that, with GDAL's
  // reason ("GDAL's PNG driver (...) cannot open the file: ..."); else "".
  std::string failure;
};

// Throws InputError(path, 0, ...) when GDAL opens the file but it holds no
// band, has no geotransform or a rotated one, or a lattice checkLattice
// refuses; the raster's readNodes, when GDAL cannot read its pixels.
GdalOpening openGdalRaster(const std::string& path);

}  // namespace borehole
