// Rasters that GDAL opens, of the formats named below: band 1, its pixels
// read one by one or a few at a time, never the whole raster. Built only
// with BOREHOLE_WITH_GDAL.
#pragma once

#include <memory>
#include <string>

#include "grid/grid_source.h"

namespace borehole {

// The formats read through GDAL, as messages name them: files that hold
// their own pixels (with sidecars beside them). GDAL's other drivers are
// not used: some read what a file names, a virtual raster (VRT) any file's
// bytes or a URL, the web services' descriptions (WMS and the like) a
// server's reply, and a project shared between people must make GDAL read
// the rasters it lists and nothing else.
constexpr const char kGdalFormats[] = "GeoTIFF, ESRI ASCII and netCDF";

struct GdalOpening {
  std::unique_ptr<GridSource> raster;  // null when GDAL does not open the file
  // A driver of those formats knows the file but cannot open it: that, with
  // GDAL's reason ("GDAL's GTiff driver (GeoTIFF) cannot open the file: ...").
  std::string failure;
  // A driver of another format knows the file: that it is not read ("GDAL's
  // VRT driver (Virtual Raster) knows the file, but ...").
  std::string refusal;
  // GDAL's own reason when it opens nothing, in one line.
  std::string reason;
};

// Opens path with GDAL, read-only, with the drivers of kGdalFormats (ZMAP+
// has a reader of its own). ESRI ASCII values are read as 8-byte floats.
// GDAL prints nothing: its messages go into the refusals, as the first line
// of its last message, without control bytes and cut to a few hundred.
// Unless network is set, GDAL's network file systems (/vsicurl/, /vsis3/,
// ...) refuse every name, before any request, while the file is opened and
// read; a path that does not start with '/' is given to GDAL as "./path",
// so that no driver reads it as a connection string or a URL.
//
// The lattice is pixel-registered: node (column j, row i) is the centre of
// the pixel j columns from the lowest X and i rows from the lowest Y, so a
// north-up raster is presented bottom row first. A geotransform with
// rotation terms gives the lattice axes of its own (GridAxes): u along the
// pixel columns, v against the lines from the last line's far edge, both in
// map units (pixels hypot(GT1, GT4) by hypot(GT2, GT5)), rows numbered from
// the last line as an upright raster's; a location's pixel is found through
// the transform's inverse, so shear and mirror are read too. The band's
// nodata value and NaN are blank; values are the band's own, without its
// scale and offset.
//
// Throws InputError(path, 0, ...) when GDAL opens the file but it holds no
// band, has no geotransform, one with a term that is not finite or one that
// is singular (its columns and lines along one line), or a lattice
// checkLattice refuses; the raster's readNodes, when GDAL cannot read its
// pixels.
GdalOpening openGdalRaster(const std::string& path, bool network);

}  // namespace borehole
