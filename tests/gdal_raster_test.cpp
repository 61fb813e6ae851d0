#include "grid/gdal/gdal_raster.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "support/format_fixtures.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// A one-band GeoTIFF at path whose pixel (p, line) holds value(p, line);
// no geotransform when gt is null.
template <class Value>
void writeTiff(const std::string& path, int width, int height, const double* gt, Value value,
               GDALDataType type = GDT_Float64, const double* noData = nullptr) {
  GDALAllRegister();
  GDALDatasetH ds =
      GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), width, height, 1, type, nullptr);
  ASSERT_NE(ds, nullptr);
  if (gt) GDALSetGeoTransform(ds, const_cast<double*>(gt));
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  if (noData) GDALSetRasterNoDataValue(band, *noData);
  std::vector<double> line(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) line[static_cast<std::size_t>(x)] = value(x, y);
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, y, width, 1, line.data(), width, 1, GDT_Float64, 0, 0),
              CE_None);
  }
  GDALClose(ds);
}

std::vector<double> valuesOf(GridSource& grid, const std::vector<int32_t>& nodes) {
  std::vector<NodeValue> out;
  grid.readNodes(nodes, out);
  std::vector<double> values;
  for (const NodeValue& v : out) values.push_back(v.value);
  return values;
}

TEST(GdalRaster, ReadsEachFixtureAsItsSourceOnPixelCentres) {
  const struct {
    const char* file;
    const char* format;
  } cases[] = {{"geotiff.tif", "GeoTIFF (GDAL)"},
               {"esri_ascii.asc", "Arc/Info ASCII Grid (GDAL)"},
               {"zmap.dat", "ZMap Plus Grid (GDAL)"}};
  GridLattice expected;
  expected.ncols = 4;
  expected.nrows = 3;
  expected.xMin = 1000;
  expected.xMax = 1300;
  expected.yMin = 2000;
  expected.yMax = 2200;
  expected.registration = Registration::pixel;
  expected.pixelWidth = expected.pixelHeight = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto grid = openGdalRaster(formatFixture(c.file)).raster;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->formatName(), c.format);
    EXPECT_EQ(grid->lattice(), expected);
    const auto values = readAll(*grid);
    ASSERT_EQ(values.size(), 12u);
    for (int32_t k = 0; k < kSourceNodes; ++k) {
      SCOPED_TRACE(k);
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file("", ".tif");
    writeTiff(file.path(), 4, 3, c.gt, [](int p, int l) { return l * 10 + p; });
    const auto grid = openGdalRaster(file.path()).raster;
    ASSERT_NE(grid, nullptr);
    const GridLattice& l = grid->lattice();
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
  // 5000 x 3 pixels; reads group nodes at most 16 apart, up to 4096 wide.
  const int width = 5000;
  std::vector<int32_t> nodes;
  for (int32_t j = 0; j < width; j += 10) nodes.push_back(j);           // row 0, all 10 apart
  for (int32_t j : {0, 16, 33, 34, 4999}) nodes.push_back(width + j);   // row 1, gaps 16, 17
  nodes.push_back(2 * width + 4999);                                      // row 2, the last
  for (const double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign);
    const double gt[6] = {sign > 0 ? 0 : 5000.0, sign, 0, 3, 0, -1};
    TempFile file("", ".tif");
    writeTiff(file.path(), width, 3, gt, [](int p, int l) { return l * 10000 + p; });
    const auto grid = openGdalRaster(file.path()).raster;
    ASSERT_NE(grid, nullptr);
    const auto values = valuesOf(*grid, nodes);
    ASSERT_EQ(values.size(), nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const int32_t row = nodes[k] / width, column = nodes[k] % width;
      const int32_t pixel = sign > 0 ? column : width - 1 - column;
      EXPECT_EQ(values[k], (2 - row) * 10000 + pixel) << "node " << nodes[k];
    }
  }
}

// A VRT over the one-band raster at source whose band says nodata 0.1 as a
// double, while it holds floats: a float 0.1 is then a blank.
std::string floatBandVrt(const std::string& source) {
  return "<VRTDataset rasterXSize=\"1\" rasterYSize=\"1\">"
         "<GeoTransform>0, 1, 0, 1, 0, -1</GeoTransform>"
         "<VRTRasterBand dataType=\"Float32\" band=\"1\"><NoDataValue>0.1</NoDataValue>"
         "<SimpleSource><SourceFilename relativeToVRT=\"0\">" + source +
         "</SourceFilename><SourceBand>1</SourceBand></SimpleSource></VRTRasterBand>"
         "</VRTDataset>";
}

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
    writeTiff(tiff.path(), 1, 1, gt, [&](int, int) { return c.value; },
              c.floatBand ? GDT_Float32 : GDT_Float64, c.floatBand ? nullptr : c.noData);
    TempFile vrt(floatBandVrt(tiff.path()), ".vrt");
    const auto grid = openGdalRaster(c.floatBand ? vrt.path() : tiff.path()).raster;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->isBlank(valuesOf(*grid, {0}).at(0)), c.blank);
  }
}

TEST(GdalRaster, LeavesOurOwnFormatsAndPlainTextAlone) {
  TempFile odd("not the usual identifier at all\n3 2\n0 20\n100 110\n1 6\n1 2 3 4 5 6\n");
  // A Surfer text grid that GDAL's generic XYZ driver would also take.
  TempFile xyz("x y z\n2 2 5\n3 2 6\n2 3 7\n3 3 8\n2 4 9\n3 4 9\n");
  for (const std::string& path :
       {formatFixture("source.grd"), formatFixture("surfer6.grd"), formatFixture("surfer7.grd"),
        formatFixture("irap.irap"), odd.path(), xyz.path()}) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    const GdalOpening opening = openGdalRaster(path);
    EXPECT_EQ(opening.raster, nullptr);
    EXPECT_EQ(opening.failure, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

TEST(GdalRaster, RefusesWhatItCannotPlaceWithoutPrinting) {
  const double rotated[6] = {0, 10, 0.5, 100, 0, -10};
  TempFile turned("", ".tif"), bare("", ".tif");
  writeTiff(turned.path(), 2, 2, rotated, [](int, int) { return 1.0; });
  writeTiff(bare.path(), 2, 2, nullptr, [](int, int) { return 1.0; });
  const struct {
    const char* what;
    const std::string& path;
    const char* message;
  } cases[] = {
      {"rotated", turned.path(),
       "the raster is rotated (its geotransform's rotation terms are 0.5 and 0): rotated "
       "grids are not read"},
      {"no geotransform", bare.path(),
       "GDAL finds no geotransform in the raster: its pixels have no map position"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    expectRefusal([&] { openGdalRaster(c.path); }, c.path, 0, c.message);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

TEST(GdalRaster, ABrokenFileOfAKnownFormatSaysWhichDriverFailedAndWhy) {
  TempFile broken(std::string("II*\0\x08\0\0\0\xff\xff", 10), ".tif");
  testing::internal::CaptureStderr();
  const GdalOpening opening = openGdalRaster(broken.path());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(opening.raster, nullptr);
  const std::string prefix = "GDAL's GTiff driver (GeoTIFF) cannot open the file: ";
  EXPECT_EQ(opening.failure.rfind(prefix, 0), 0u) << opening.failure;
  EXPECT_GT(opening.failure.size(), prefix.size() + 5) << "no reason";
}

}  // namespace
}  // namespace borehole
