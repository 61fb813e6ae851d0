/*
 * Tests the reader that opens rasters through GDAL. writeTiff builds small GeoTIFFs through GDAL's
 * C API with a chosen geotransform, block layout, data type and nodata, and valuesOf reads chosen
 * nodes back as plain values. Each test opens a file with openGdalRaster and checks the lattice of
 * pixel centres, the order of nodes, the values, the blanks, or the refusal and failure texts it
 * returns. Other checks cover files the reader must leave to other readers, files that take their
 * pixels from elsewhere, requests made only when the network is allowed, and GDAL's messages cut
 * to one line; several capture stderr to show that nothing is printed.
 */
#include "grid/gdal/gdal_raster.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "model/column/cell_rule.h"
#include "support/expect_refusal.h"
#include "support/format_fixtures.h"
#include "support/lattice_of.h"
#include "support/loopback_listener.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// A one-band GeoTIFF at path whose pixel (p, line) holds value(p, line);
// no geotransform when gt is null.
template <class Value>
void writeTiff(const std::string& path, int width, int height, const double* gt, Value value,
               GDALDataType type = GDT_Float64, const double* noData = nullptr,
               std::vector<const char*> options = {}) {
  // Registers GDAL's drivers so that the GTiff lookup below finds one.
  GDALAllRegister();
  // GDAL reads creation options as a list of KEY=VALUE strings that ends with a null pointer; the
  // vector is taken by value, so the caller's list is not changed.
  options.push_back(nullptr);
  GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), width, height, 1,
                               type, const_cast<char**>(options.data()));
  // In a void helper, a failed ASSERT returns at once, so no later call gets a null dataset.
  ASSERT_NE(ds, nullptr);
  // A null gt writes no geotransform, which the refusal test needs for its case with no map
  // position.
  if (gt) GDALSetGeoTransform(ds, const_cast<double*>(gt));
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  // Nodata goes into the TIFF only when asked; the float band's nodata comes from a sidecar
  // instead.
  if (noData) GDALSetRasterNoDataValue(band, *noData);
  // Each line is handed to GDAL as doubles, and GDAL converts it to the band's type (Float32 in
  // some tests) as it writes.
  std::vector<double> line(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) line[static_cast<std::size_t>(x)] = value(x, y);
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, y, width, 1, line.data(), width, 1, GDT_Float64, 0, 0),
              CE_None);
  }
  // Closing flushes the dataset, so the reader then sees every pixel.
  GDALClose(ds);
}

// Reads the nodes in the order given and keeps only their values, dropping offsets.
std::vector<double> valuesOf(GridSource& grid, const std::vector<int32_t>& nodes) {
  std::vector<NodeValue> out;
  grid.readNodes(nodes, out);
  std::vector<double> values;
  for (const NodeValue& v : out) values.push_back(v.value);
  return values;
}

// The same source grid stored as GeoTIFF and as ESRI ASCII must give the same lattice and values.
TEST(GdalRaster, ReadsEachFixtureAsItsSourceOnPixelCentres) {
  const struct {
    const char* file;
    const char* format;
  } cases[] = {{"geotiff.tif", "GeoTIFF (GDAL)"},
               {"esri_ascii.asc", "Arc/Info ASCII Grid (GDAL)"}};
  const GridLattice expected = pixelLattice(4, 3, 1000, 1300, 2000, 2200, 100, 100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto grid = openGdalRaster(formatFixture(c.file), false).raster;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->formatName(), c.format);
    EXPECT_EQ(grid->lattice(), expected);
    const auto values = readAll(*grid);
    ASSERT_EQ(values.size(), 12u);
    for (int32_t k = 0; k < kSourceNodes; ++k) {
      SCOPED_TRACE(k);
      // Only the blank node's blankness is checked, since the number each file stores there is its
      // own nodata.
      EXPECT_EQ(grid->isBlank(values[k].value), k == kSourceBlank);
      if (k != kSourceBlank) {
        EXPECT_EQ(values[k].value, kSourceValues[k]);
      }
    }
  }
}

TEST(GdalRaster, PresentsRowsFromTheLowestYAndColumnsFromTheLowestX) {
  // 4 x 3 pixels of 10 m; the file's pixel p of line l holds l * 10 + p.
  const struct {
    const char* what;
    double gt[6];
    std::vector<double> values;  // node k = row * 4 + column
  } cases[] = {
      {"north up: line 0 at the top", {0, 10, 0, 100, 0, -10},
       {20, 21, 22, 23, 10, 11, 12, 13, 0, 1, 2, 3}},
      {"south up: line 0 at the bottom", {0, 10, 0, 70, 0, 10},
       {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}},
      {"north up, pixel 0 in the east", {40, -10, 0, 100, 0, -10},
       {23, 22, 21, 20, 13, 12, 11, 10, 3, 2, 1, 0}},
  };
  // In the third case gt[0] is 40 and gt[1] is -10: pixel 0 has centre 35, so it becomes column 3
  // and row 0 reads 23, 22, 21, 20.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file("", ".tif");
    writeTiff(file.path(), 4, 3, c.gt, [](int p, int l) { return l * 10 + p; });
    const auto grid = openGdalRaster(file.path(), false).raster;
    ASSERT_NE(grid, nullptr);
    const GridLattice& l = grid->lattice();
    // All three cases cover the same area, so the lattice must be the same and only the order of
    // values differs.
    EXPECT_EQ(l.xMin, 5);  // the pixel centres: 5 ... 35, 75 ... 95
    EXPECT_EQ(l.xMax, 35);
    EXPECT_EQ(l.yMin, 75);
    EXPECT_EQ(l.yMax, 95);
    EXPECT_EQ(l.pixelWidth, 10);
    EXPECT_EQ(l.pixelHeight, 10);
    EXPECT_EQ(valuesOf(*grid, allNodes(12)), c.values);
  }
}

TEST(GdalRaster, ReadsScatteredNodesOfWideRowsInEitherDirection) {
  // 5000 pixels wide, stored a line to a strip (read a strip at a time), or
  // 300 lines to one compressed strip, too large a block to read whole:
  // then reads group nodes at most 16 apart, up to 4096 wide.
  const int width = 5000;
  std::vector<int32_t> nodes;
  for (int32_t j = 0; j < width; j += 10) nodes.push_back(j);           // row 0, all 10 apart
  for (int32_t j : {0, 16, 33, 34, 4999}) nodes.push_back(width + j);   // row 1, gaps 16, 17
  nodes.push_back(2 * width + 4999);                                      // row 2, the last
  for (const int height : {3, 300}) {
    for (const double sign : {1.0, -1.0}) {
      SCOPED_TRACE(std::to_string(height) + " lines, sign " + std::to_string(sign));
      // A sign of -1 puts pixel 0 at x 5000, running west, so column c reads pixel 4999 - c; gt[5]
      // of -1 is north up, so row r reads line height - 1 - r.
      const double gt[6] = {sign > 0 ? 0 : 5000.0, sign, 0, 3, 0, -1};
      TempFile file("", ".tif");
      // The largest value, 299 * 10000 + 4999 = 2994999, is below 2^24, so Float32 holds every
      // value exactly and the exact comparison below holds.
      writeTiff(file.path(), width, height, gt, [](int p, int l) { return l * 10000 + p; },
                GDT_Float32, nullptr,
                {height == 3 ? "BLOCKYSIZE=1" : "BLOCKYSIZE=300", "COMPRESS=DEFLATE"});
      const auto grid = openGdalRaster(file.path(), false).raster;
      ASSERT_NE(grid, nullptr);
      const auto values = valuesOf(*grid, nodes);
      ASSERT_EQ(values.size(), nodes.size());
      for (std::size_t k = 0; k < nodes.size(); ++k) {
        const int32_t row = nodes[k] / width, column = nodes[k] % width;
        const int32_t pixel = sign > 0 ? column : width - 1 - column;
        // Expected value traced back through both flips to the line and pixel that were written.
        EXPECT_EQ(values[k], (height - 1 - row) * 10000 + pixel) << "node " << nodes[k];
      }
    }
  }
}

// 50 = 3 * 16 + 2 and 40 = 2 * 16 + 8, so there are 4 columns of tiles, the last 2 wide, and 3
// rows of tiles, the last 8 tall.
TEST(GdalRaster, ReadsTiledRastersABlockAtATimeInEveryOrientation) {
  // 50 x 40 pixels in tiles of 16 x 16, the last column and row of tiles
  // cut short; the file's pixel p of line l holds l * 100 + p.
  const struct {
    const char* what;
    double gt[6];
    bool flipX, flipY;  // whether node columns and rows run against pixels and lines
  } cases[] = {
      {"north up", {0, 1, 0, 40, 0, -1}, false, true},
      {"south up", {0, 1, 0, 0, 0, 1}, false, false},
      {"north up, pixel 0 in the east", {50, -1, 0, 40, 0, -1}, true, true},
  };
  // Every node; every 7th; the last node of the grid alone.
  std::vector<std::vector<int32_t>> lists(3);
  for (int32_t k = 0; k < 2000; ++k) lists[0].push_back(k);
  // Nodes 3, 10, 17 ... 1998, so most tiles give only a few nodes.
  for (int32_t k = 3; k < 2000; k += 7) lists[1].push_back(k);
  lists[2] = {1999};
  for (const auto& c : cases) {
    TempFile file("", ".tif");
    writeTiff(file.path(), 50, 40, c.gt, [](int p, int l) { return l * 100 + p; }, GDT_Float64,
              nullptr, {"TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16"});
    const auto grid = openGdalRaster(file.path(), false).raster;
    ASSERT_NE(grid, nullptr);
    for (std::size_t n = 0; n < lists.size(); ++n) {
      SCOPED_TRACE(std::string(c.what) + ", list " + std::to_string(n));
      const auto values = valuesOf(*grid, lists[n]);
      ASSERT_EQ(values.size(), lists[n].size());
      for (std::size_t k = 0; k < values.size(); ++k) {
        const int32_t row = lists[n][k] / 50, column = lists[n][k] % 50;
        const int32_t pixel = c.flipX ? 49 - column : column, line = c.flipY ? 39 - row : row;
        ASSERT_EQ(values[k], line * 100 + pixel) << "node " << lists[n][k];
      }
    }
  }
}

// A sidecar of GDAL's beside the raster at tiff that gives its band nodata
// 0.1 as a double, while the band holds floats (GeoTIFF itself would store
// it as a float): a float 0.1 is then a blank. Removed with the helper.
class NoDataSidecar {
public:
  // GDAL reads a .aux.xml beside a raster as extra metadata for it, here the band's nodata written
  // as the text 0.1.
  explicit NoDataSidecar(const std::string& tiff) : path_(tiff + ".aux.xml") {
    std::ofstream(path_) << "<PAMDataset><PAMRasterBand band=\"1\"><NoDataValue>0.1"
                            "</NoDataValue></PAMRasterBand></PAMDataset>\n";
  }
  // Removes the sidecar so that no later file of the same name picks it up.
  ~NoDataSidecar() { std::remove(path_.c_str()); }
  NoDataSidecar(const NoDataSidecar&) = delete;
  NoDataSidecar& operator=(const NoDataSidecar&) = delete;

private:
  std::string path_;
};

// A value is blank when it equals the nodata as the band's type holds it: a float 0.1 widened to
// double differs from the double 0.1, so the fourth case is not blank.
TEST(GdalRaster, BlankIsTheNodataValueAsTheBandHoldsItOrNaN) {
  const double gt[6] = {0, 1, 0, 1, 0, -1};
  const double tenth = 0.1;
  const struct {
    const char* what;
    bool floatBand;
    const double* noData;
    double value;
    bool blank;
  } cases[] = {
      {"float band, nodata 0.1: the float 0.1", true, &tenth, 0.1f, true},
      {"float band, nodata 0.1: the float 0.2", true, &tenth, 0.2f, false},
      {"double band, nodata 0.1: 0.1", false, &tenth, 0.1, true},
      {"double band, nodata 0.1: the float 0.1", false, &tenth, 0.1f, false},
      {"no nodata: NaN", false, nullptr, NAN, true},
      {"no nodata: 0", false, nullptr, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile tiff("", ".tif");
    // Float bands get no nodata in the TIFF, so their nodata stays the double from the sidecar,
    // which no float equals exactly.
    writeTiff(tiff.path(), 1, 1, gt, [&](int, int) { return c.value; },
              c.floatBand ? GDT_Float32 : GDT_Float64, c.floatBand ? nullptr : c.noData);
    std::optional<NoDataSidecar> sidecar;
    // The sidecar is written after the TIFF is closed and before it is opened, so the open reads
    // it.
    if (c.floatBand) sidecar.emplace(tiff.path());
    const auto grid = openGdalRaster(tiff.path(), false).raster;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->isBlank(valuesOf(*grid, {0}).at(0)), c.blank);
  }
}

// A null raster with no failure and no refusal leaves the file for the other readers to try.
TEST(GdalRaster, LeavesOurOwnFormatsAndPlainTextAlone) {
  TempFile odd("not the usual identifier at all\n3 2\n0 20\n100 110\n1 6\n1 2 3 4 5 6\n");
  // A Surfer text grid that GDAL's generic XYZ driver would also take.
  TempFile xyz("x y z\n2 2 5\n3 2 6\n2 3 7\n3 3 8\n2 4 9\n3 4 9\n");
  for (const std::string& path :
       {formatFixture("source.grd"), formatFixture("surfer6.grd"), formatFixture("surfer7.grd"),
        formatFixture("irap.irap"), odd.path(), xyz.path()}) {
    SCOPED_TRACE(path);
    // Captures stderr to show that GDAL's probing prints nothing for these files.
    testing::internal::CaptureStderr();
    const GdalOpening opening = openGdalRaster(path, false);
    EXPECT_EQ(opening.raster, nullptr);
    EXPECT_EQ(opening.failure, "");
    EXPECT_EQ(opening.refusal, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

// The map point of pixel coordinates (p, line) by the geotransform.
Location mapPointOf(const double* gt, double p, double line) {
  // The affine geotransform: X = gt0 + p·gt1 + line·gt2 and Y = gt3 + p·gt4 + line·gt5.
  return {gt[0] + p * gt[1] + line * gt[2], gt[3] + p * gt[4] + line * gt[5]};
}

TEST(GdalRaster, ARotatedRasterTakesThePixelThatHoldsTheLocation) {
  const double c = std::sqrt(3.0) / 2, s = 0.5;  // 30 degrees
  const struct {
    const char* what;
    double gt[6];
  } rasters[] = {
      {"turned 30 degrees", {500, 10 * c, 10 * s, 800, 10 * s, -10 * c}},
      {"lines sheared along X", {0, 10, 3, 0, 0, -10}},
      {"turned and mirrored", {0, -10 * c, 10 * s, 0, -10 * s, -10 * c}},
  };
  // Pixel coordinates and the pixel (value 100 * line + pixel) that holds
  // them; -1 for none.
  const struct {
    double p, line;
    int value;
  } points[] = {{0.5, 0.5, 0},    {3.9, 2.9, 203}, {1.02, 1.98, 101}, {0.01, 0.01, 0},
                {2.99, 0.5, 2},   {-0.01, 1.5, -1}, {4.01, 1, -1},    {2, 3.01, -1},
                {2, -0.01, -1}};
  for (const auto& r : rasters) {
    SCOPED_TRACE(r.what);
    TempFile file("", ".tif");
    writeTiff(file.path(), 4, 3, r.gt, [](int p, int line) { return 100.0 * line + p; });
    const auto grid = openGdalRaster(file.path(), false).raster;
    ASSERT_NE(grid, nullptr);
    const GridLattice& lattice = grid->lattice();
    ASSERT_TRUE(lattice.axes.has_value());
    for (const auto& pt : points) {
      SCOPED_TRACE(std::to_string(pt.p) + ", " + std::to_string(pt.line));
      // A location goes from pixel coordinates to the map, then into the grid's axes; findCell
      // gives nothing outside the grid.
      const auto cell = findCell(inGridAxes(mapPointOf(r.gt, pt.p, pt.line), lattice), lattice);
      ASSERT_EQ(cell.has_value(), pt.value >= 0);
      if (cell) {
        EXPECT_EQ(valuesOf(*grid, {cell->nodeIndex}), std::vector<double>{1.0 * pt.value});
      }
    }
  }
  TempFile file("", ".tif");
  writeTiff(file.path(), 4, 3, rasters[0].gt, [](int, int) { return 1.0; });
  const auto grid = openGdalRaster(file.path(), false).raster;
  ASSERT_NE(grid, nullptr);
  // Half a pixel before the first column, halfway down: u -5, v 15 (v runs
  // up from the last line's far edge).
  const Location at = mapPointOf(rasters[0].gt, -0.5, 1.5);
  char point[64];
  // Formats the map point as the message prints it, to 10 significant digits.
  std::snprintf(point, sizeof point, "(%.10g, %.10g)", at.x, at.y);
  EXPECT_EQ(outsideMessage(at, grid->lattice(), "turned.tif"),
            std::string("the location ") + point +
                " lies outside the grid of turned.tif (rotated 30°): in the grid's axes it lies "
                "at (-5, 15), which must lie within 0 (included) … 40 (excluded) and 0 "
                "(excluded) … 30 (included)");
}

TEST(GdalRaster, RefusesWhatItCannotPlaceWithoutPrinting) {
  // Its pixel columns and lines both run along (2, 1).
  const double flat[6] = {0, 10, 20, 100, 5, 10};
  TempFile singular("", ".tif"), bare("", ".tif");
  writeTiff(singular.path(), 2, 2, flat, [](int, int) { return 1.0; });
  writeTiff(bare.path(), 2, 2, nullptr, [](int, int) { return 1.0; });
  const struct {
    const char* what;
    const std::string& path;
    const char* message;
  } cases[] = {
      {"singular", singular.path(),
       "the raster's geotransform (10, 20, 5, 10) is singular: its pixel columns and lines run "
       "along one line"},
      {"no geotransform", bare.path(),
       "GDAL finds no geotransform in the raster: its pixels have no map position"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    expectRefusal([&] { openGdalRaster(c.path, false); }, c.path, 0, c.message);
    // Nothing may be printed even when the open is refused.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

TEST(GdalRaster, ABrokenFileOfAKnownFormatSaysWhichDriverFailedAndWhy) {
  // The length is given because the bytes hold NULs, which would end a plain C string early.
  TempFile broken(std::string("II*\0\x08\0\0\0\xff\xff", 10), ".tif");
  testing::internal::CaptureStderr();
  const GdalOpening opening = openGdalRaster(broken.path(), false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(opening.raster, nullptr);
  const std::string prefix = "GDAL's GTiff driver (GeoTIFF) cannot open the file: ";
  // rfind at position 0 returns 0 only when the failure starts with the prefix.
  EXPECT_EQ(opening.failure.rfind(prefix, 0), 0u) << opening.failure;
  // At least a few bytes of GDAL's own reason must follow the prefix.
  EXPECT_GT(opening.failure.size(), prefix.size() + 5) << "no reason";
}

// The refusal of a file whose driver is not used.
std::string notRead(const char* driver) {
  // The one refusal text for a known driver whose files this reader does not use.
  return std::string("GDAL's ") + driver +
         " knows the file, but the rasters read through GDAL are GeoTIFF, ESRI ASCII and "
         "netCDF: convert it with gdal_translate";
}

// Regression: a VRT's raw band over any file gave that file's bytes as
// values, and a VRT's source or a WMS description on the network was
// fetched: only files that hold their own pixels are opened, network or not.
TEST(GdalRaster, OpensNoFileThatTakesItsPixelsFromElsewhere) {
  // The listener counts connections, so the test below can show that nothing was fetched.
  LoopbackListener server;
  TempFile secret("not a raster, but bytes someone else wants kept");
  const std::string geo = "<GeoTransform>0, 1, 0, 2, 0, -1</GeoTransform>";
  TempFile rawBand("<VRTDataset rasterXSize=\"4\" rasterYSize=\"2\">" + geo +
                       "<VRTRasterBand dataType=\"Byte\" band=\"1\" subClass=\"VRTRawRasterBand\">"
                       "<SourceFilename relativeToVRT=\"0\">" + secret.path() +
                       "</SourceFilename><ImageOffset>0</ImageOffset><PixelOffset>1"
                       "</PixelOffset><LineOffset>4</LineOffset></VRTRasterBand></VRTDataset>",
                   ".vrt");
  TempFile remoteSource("<VRTDataset rasterXSize=\"4\" rasterYSize=\"2\">" + geo +
                            "<VRTRasterBand dataType=\"Float64\" band=\"1\"><SimpleSource>"
                            "<SourceFilename relativeToVRT=\"0\">/vsicurl/" +
                            server.url("top.tif") +
                            "</SourceFilename><SourceBand>1</SourceBand></SimpleSource>"
                            "</VRTRasterBand></VRTDataset>",
                        ".vrt");
  TempFile wms("<GDAL_WMS><Service name=\"WMS\"><Version>1.1.1</Version><ServerUrl>" +
                   server.url("wms?") +
                   "</ServerUrl><Layers>top</Layers></Service><DataWindow><UpperLeftX>0"
                   "</UpperLeftX><UpperLeftY>2</UpperLeftY><LowerRightX>4</LowerRightX>"
                   "<LowerRightY>0</LowerRightY><SizeX>4</SizeX><SizeY>2</SizeY></DataWindow>"
                   "<BandsCount>1</BandsCount></GDAL_WMS>\n",
               ".xml");
  TempFile png("\x89PNG\r\n\x1a\n", ".png");
  const struct {
    const char* what;
    const std::string& path;
    const char* driver;
  } cases[] = {
      {"a VRT whose raw band reads another file", rawBand.path(), "VRT driver (Virtual Raster)"},
      {"a VRT whose source is a URL", remoteSource.path(), "VRT driver (Virtual Raster)"},
      {"a WMS description", wms.path(), "WMS driver (OGC Web Map Service)"},
      {"a PNG image", png.path(), "PNG driver (Portable Network Graphics)"},
  };
  for (const auto& c : cases) {
    // The refusal must not change when the network is allowed, since these drivers are refused
    // before any read.
    for (const bool network : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (network ? ", network allowed" : ""));
      const GdalOpening opening = openGdalRaster(c.path, network);
      EXPECT_EQ(opening.raster, nullptr);
      EXPECT_EQ(opening.refusal, notRead(c.driver));
      EXPECT_EQ(opening.failure, "");
    }
  }
  // No connection at all, even in the runs that allowed the network.
  EXPECT_EQ(server.connections(), 0);
}

TEST(GdalRaster, MakesARequestOnlyWhenTheNetworkIsAllowed) {
  LoopbackListener server;
  const std::string path = "/vsicurl/" + server.url("top.tif");
  EXPECT_EQ(openGdalRaster(path, false).raster, nullptr);
  EXPECT_EQ(server.connections(), 0);
  // The server holds no raster, so both opens give a null raster; only the connection count shows
  // that the request was made.
  EXPECT_EQ(openGdalRaster(path, true).raster, nullptr);
  EXPECT_GT(server.connections(), 0) << "the request the network allows was not made";
}

// Regression: GDAL's message went whole into the refusal, a remote server's
// HTML page after a failed request included: 30 lines for one failure.
TEST(GdalRaster, GdalsReasonIsTheFirstLineOfItsMessageWithoutControlBytesCutShort) {
  const std::string brokenTiff("II*\0\x08\0\0\0\xff\xff", 10);
  // The path goes into GDAL's message, so this name gives the message an escape byte and a second
  // line.
  TempFile twoLines(brokenTiff, "-\x1b[1mbold\nsecond line.tif");
  TempFile longName(brokenTiff, "-" + std::string(220, 'n') + ".tif");
  const std::string cannot = "GDAL's GTiff driver (GeoTIFF) cannot open the file: ";
  const std::string twoLinesFirst = twoLines.path().substr(0, twoLines.path().find('\n'));
  const std::string longMessage =
      longName.path() + ": TIFFReadDirectory:Failed to read directory at offset 8";
  struct Case {
    const char* what;
    std::string path, failure;
  };
  const Case cases[] = {
      {"a message of two lines, with an escape", twoLines.path(),
       cannot + twoLinesFirst.substr(0, twoLinesFirst.find('\x1b')) + "?[1mbold"},
      {"a message of more than 240 bytes", longName.path(),
       cannot + longMessage.substr(0, 240) + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(openGdalRaster(c.path, false).failure, c.failure);
  }
  // The same when the pixels cannot be read: a grid cut short.
  TempFile cut("ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n",
               "\nsecond line.asc");
  const auto grid = openGdalRaster(cut.path(), false).raster;
  ASSERT_NE(grid, nullptr);
  std::vector<NodeValue> out;
  expectRefusal([&] { grid->readNodes({0, 1}, out); }, cut.path(), 0,
                "GDAL cannot read pixels 0 to 1 of line 1: " +
                    cut.path().substr(0, cut.path().find('\n')));
}

}  // namespace
}  // namespace borehole
