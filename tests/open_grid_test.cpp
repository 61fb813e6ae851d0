/*
 * Checks openGrid, which chooses a reader for a path by the bytes it holds and returns a
 * GridSource whose formatName, lattice and values (through readAll) are compared here. One
 * ReadBuffers is passed to each open and also carries the network flag. The cases cover formats
 * told apart by content alone, a byte order mark before text formats, pipes that cannot be reread,
 * and refusals whose wording depends on BOREHOLE_WITH_GDAL. A LoopbackListener counts connections,
 * so a refused network path can be shown to have made no request.
 */
#include "grid/open_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "support/format_fixtures.h"
#include "support/loopback_listener.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// Keeps only the values, in the order readAll yields them, so whole grids can be compared as one
// vector.
std::vector<double> valuesOf(GridSource& grid) {
  std::vector<double> values;
  for (const NodeValue& v : readAll(grid)) values.push_back(v.value);
  return values;
}

// Every fixture holds 12 nodes and begins with 10.1. The binary formats that store floats compare
// against 10.1f, the float's value widened to double, so EXPECT_EQ can be exact.
TEST(Detect, KnowsEachFormatByItsContentNotItsName) {
  const struct {
    const char* fixture;
    const char* format;
    double firstValue;
  } cases[] = {
      {"source.grd", "Surfer 6 text", 10.1},
      {"surfer6.grd", "Surfer 6 binary", 10.1f},
      {"surfer7.grd", "Surfer 7 binary", 10.1},
      {"irap.irap", "IRAP classic ASCII", 10.1},
      {"irap_binary.gri", "IRAP binary", 10.1f},
      {"zmap.dat", "ZMAP+", 10.1},
#if BOREHOLE_WITH_GDAL
      {"geotiff.tif", "GeoTIFF (GDAL)", 10.1},
      {"esri_ascii.asc", "Arc/Info ASCII Grid (GDAL)", 10.1},
#endif
  };
  // One ReadBuffers serves every open in the loop, so detection must not depend on what an earlier
  // file left in it.
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Every copy bears a name that says nothing of its format.
    TempFile copy(fileContent(formatFixture(c.fixture)), ".grd");
    // Each copy ends in .grd whatever it holds, so only the content can decide the format.
    const auto grid = openGrid(copy.path(), buffers);
    EXPECT_EQ(grid->formatName(), c.format);
    EXPECT_EQ(grid->lattice().nodeCount(), 12);
    EXPECT_EQ(valuesOf(*grid).at(0), c.firstValue);
  }
}

TEST(Detect, ATextOfAnyFirstLineIsReadAsSurferTextAsBefore) {
  // Surfer 6 text after its first line: 3 columns by 2 rows, X 0 to 20, Y 100 to 110, Z 1 to 6,
  // then the six values.
  const std::string rest = "3 2\n0 20\n100 110\n1 6\n1 2 3 4 5 6\n";
  std::string utf8Line;
  // 400 characters of three bytes make a first line of 1200 bytes with no newline inside the first
  // kilobyte.
  for (int k = 0; k < 400; ++k) utf8Line += "\xe5\xb1\x82";  // U+5C42, three bytes
  utf8Line += "\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a free first line", "not the usual identifier at all\n" + rest},
      {"an empty first line", "\n" + rest},
      {"a first field that only starts like IRAP's", "-9960\n" + rest},
      {"a tag one letter off", "DSAB\n" + rest},
      // ESRI ASCII's first keyword: GDAL knows the look but cannot open it.
      {"a raster keyword on the first line", "ncols is line 2\n" + rest},
      // Most of the first kilobyte is not ASCII, but it is text.
      {"a first line of UTF-8 names", utf8Line + rest},
  };
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text);
    const auto grid = openGrid(file.path(), buffers);
    EXPECT_EQ(grid->formatName(), "Surfer 6 text");
    EXPECT_EQ(grid->lattice().ncols, 3);
    EXPECT_EQ(grid->lattice().yMax, 110);
    EXPECT_EQ(valuesOf(*grid), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  }
}

TEST(Detect, FollowsZmapPlusCommentsBeyondTheFirstKilobyte) {
  std::string comments;
  // 300 lines of 42 bytes, starting with '!' and '+' in turn, put the @ header about 12600 bytes
  // in; detection has to pass both kinds of line.
  for (int k = 0; k < 300; ++k) comments += (k % 2 ? "+" : "!") + std::string(40, '-') + "\n";
  TempFile file(comments + "@G, GRID, 3\n10, -99, , 2, 1\n2, 3, 0, 20, 100, 110\n0, 0, 0\n@\n" +
                "2 1 4 3 6 5\n");
  ReadBuffers buffers;
  const auto grid = openGrid(file.path(), buffers);
  EXPECT_EQ(grid->formatName(), "ZMAP+");
  // With 2 rows and 3 columns, the file's values go two to a column, (2 1) (4 3) (6 5), and come
  // out a row at a time with the second of each pair first: 1 3 5, then 2 4 6.
  EXPECT_EQ(valuesOf(*grid), (std::vector<double>{1, 3, 5, 2, 4, 6}));
}

// GDAL's generic XYZ driver would take this text as 2 x 3 points; it is a
// Surfer text grid of 2 x 2 nodes, X from 3 to 2, whose first line is "x y z".
TEST(Detect, ATextThatOnlyGdalsXyzDriverTakesIsSurferText) {
  TempFile file("x y z\n2 2 5\n3 2 6\n2 3 7\n3 3 8\n2 4 9\n3 4 9\n");
  ReadBuffers buffers;
  const auto grid = openGrid(file.path(), buffers);
  EXPECT_EQ(grid->formatName(), "Surfer 6 text");
  EXPECT_EQ(grid->lattice().xMin, 3);
  EXPECT_EQ(grid->lattice().xMax, 2);
  // Each header line gives two fields and its third is passed over: counts 2 by 2, X 3 to 2, Y 2
  // to 3, Z 3 to 3. The four values are then the first four numbers after those lines: 2, 4, 9, 3.
  EXPECT_EQ(valuesOf(*grid), (std::vector<double>{2, 4, 9, 3}));
}

// Some editors write a UTF-8 byte order mark first: every text format is
// told by what follows it, and read as without it. A ZMAP+ grid so marked
// once went to the Surfer text reader ("the number of rows '-99999' must be
// a whole number").
TEST(Detect, AByteOrderMarkIsPassedBeforeEveryTextFormat) {
  const struct {
    const char* fixture;
    const char* format;
  } cases[] = {
      {"source.grd", "Surfer 6 text"},
      {"irap.irap", "IRAP classic ASCII"},
      {"zmap.dat", "ZMAP+"},
  };
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    // The mark goes in front of the whole fixture, once as a file and once through a pipe, so both
    // the seekable and the unseekable path of detection must skip it.
    const std::string marked = "\xef\xbb\xbf" + fileContent(formatFixture(c.fixture));
    TempFile file(marked, ".grd");
    const auto grid = openGrid(file.path(), buffers);
    expectTheSource(*grid, c.format, false);
    // A skipped mark raises no warning.
    EXPECT_TRUE(grid->warnings().empty());
    PipeFile pipe(marked);
    expectTheSource(*openGrid(pipe.path(), buffers), c.format, false);
  }
  // A ZMAP+ grid whose header lies past a kilobyte of comments, too.
  std::string comments;
  // 30 lines of 42 bytes put the header 1260 bytes in, past the first kilobyte even after the
  // mark.
  for (int k = 0; k < 30; ++k) comments += "!" + std::string(40, '-') + "\n";
  TempFile zmap("\xef\xbb\xbf" + comments + fileContent(formatFixture("zmap.dat")), ".grd");
  expectTheSource(*openGrid(zmap.path(), buffers), "ZMAP+", false);
}

TEST(Detect, APipeIsKnownByItsFirstBytesToo) {
  ReadBuffers buffers;
  PipeFile binary(fileContent(formatFixture("surfer6.grd")));
  EXPECT_EQ(openGrid(binary.path(), buffers)->formatName(), "Surfer 6 binary");
  // Blank lines and spaces before the IRAP header must be read past on a pipe, whose bytes cannot
  // be read a second time.
  PipeFile irap("\n\n  " + fileContent(formatFixture("irap.irap")));
  EXPECT_EQ(openGrid(irap.path(), buffers)->formatName(), "IRAP classic ASCII");
}

TEST(Detect, RefusesAFileNoReaderTakesNamingItsFirstBytes) {
  // The list of formats read ends the message and differs between builds with and without GDAL.
  const std::string read =
      BOREHOLE_WITH_GDAL
          ? "the grids read are Surfer 6 text and binary, Surfer 7 binary, IRAP classic ASCII and binary, "
            "ZMAP+ and, through GDAL, GeoTIFF, ESRI ASCII and netCDF"
          : "the grids read are Surfer 6 text and binary, Surfer 7 binary, IRAP classic ASCII and binary, "
            "ZMAP+; rasters such as GeoTIFF need a build with BOREHOLE_WITH_GDAL=ON, and this one was "
            "built without GDAL";
  // The message quotes the first bytes, up to four here, printable ones as themselves and the rest
  // as \xNN; the quote and the backslash are escaped too, so the quoting stays unambiguous.
  const struct {
    const char* what;
    std::string bytes;
    const char* start;
  } cases[] = {
      {"a zip archive", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10), "PK\\x03\\x04"},
      {"a gzip stream", std::string("\x1f\x8b\x08\0\0\0", 6), "\\x1f\\x8b\\x08\\x00"},
      {"three bytes of junk", std::string("\0'\\", 3), "\\x00\\x27\\x5c"},
  };
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.bytes);
    expectRefusal([&] { openGrid(file.path(), buffers); }, file.path(), 0,
                  std::string("unsupported grid format (starts with '") + c.start + "'): " + read);
  }
}

#if BOREHOLE_WITH_GDAL
TEST(Detect, ABinaryFileThatGdalKnowsButCannotOpenIsRefusedWithItsReason) {
  // Ten bytes that the GTiff driver claims but cannot read; the refusal names the driver, the path
  // and GDAL's own reason.
  TempFile cut(std::string("II*\0\x08\0\0\0\xff\xff", 10));
  ReadBuffers buffers;
  expectRefusal([&] { openGrid(cut.path(), buffers); }, cut.path(), 0,
                "GDAL's GTiff driver (GeoTIFF) cannot open the file: " + cut.path() +
                    ": TIFFReadDirectory:Failed to read directory at offset 8");
}

// Regression: a project could read any file's bytes through a VRT's raw
// band, and make requests through a VRT's source or a WMS description.
TEST(Detect, AFileOfAFormatGdalReadsButIsNotUsedIsRefusedNamingItsDriver) {
  // Nothing here should reach the listener; its count is checked once every case has run.
  LoopbackListener server;
  // The raw band's source names a file that really exists, so its refusal cannot come from a
  // missing path.
  TempFile secret("bytes that no grid holds");
  const std::string geo = "<VRTDataset rasterXSize=\"2\" rasterYSize=\"2\">"
                          "<GeoTransform>0, 1, 0, 2, 0, -1</GeoTransform>";
  const struct {
    const char* what;
    std::string text;
    const char* driver;
  } cases[] = {
      {"a VRT whose raw band reads another file",
       geo + "<VRTRasterBand dataType=\"Byte\" band=\"1\" subClass=\"VRTRawRasterBand\">"
             "<SourceFilename relativeToVRT=\"0\">" + secret.path() +
             "</SourceFilename></VRTRasterBand></VRTDataset>\n",
       "VRT driver (Virtual Raster)"},
      {"a VRT whose source is on the network",
       geo + "<VRTRasterBand dataType=\"Float64\" band=\"1\"><SimpleSource><SourceFilename>"
             "/vsicurl/" + server.url("top.tif") +
             "</SourceFilename></SimpleSource></VRTRasterBand></VRTDataset>\n",
       "VRT driver (Virtual Raster)"},
      {"a WMS description",
       "<GDAL_WMS><Service name=\"WMS\"><ServerUrl>" + server.url("wms?") +
           "</ServerUrl><Layers>top</Layers></Service></GDAL_WMS>\n",
       "WMS driver (OGC Web Map Service)"},
      {"a PNG image", "\x89PNG\r\n\x1a\n", "PNG driver (Portable Network Graphics)"},
  };
  for (const auto& c : cases) {
    // The refusal is the same with the network off and on, so it is decided by the driver, not by
    // the network setting.
    for (const bool network : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (network ? ", the network allowed" : ""));
      TempFile file(c.text);
      // Fresh buffers in each pass keep the network flag from carrying over to the next case.
      ReadBuffers buffers;
      buffers.network = network;
      expectRefusal([&] { openGrid(file.path(), buffers); }, file.path(), 0,
                    std::string("GDAL's ") + c.driver +
                        " knows the file, but the rasters read through GDAL are GeoTIFF, ESRI "
                        "ASCII and netCDF: convert it with gdal_translate");
    }
  }
  EXPECT_EQ(server.connections(), 0);
}

#else
TEST(Detect, WithoutGdalATextRasterIsRefusedNamingTheOption) {
  ReadBuffers buffers;
  const std::string path = formatFixture("esri_ascii.asc");
  expectRefusal([&] { openGrid(path, buffers); }, path, 2,
                "header line 2 lacks the number of columns, found 'nrows        3' (read as Surfer 6 text: this "
                "build reads no ESRI ASCII, as it was built with "
                "BOREHOLE_WITH_GDAL=OFF)");
}
#endif

TEST(Detect, AGridOnTheNetworkIsReadThroughGdalOnlyWhenTheNetworkIsAllowed) {
  LoopbackListener server;
  const std::string url = server.url("top.tif");
  const std::string only = "), and grids are read from the network only with --allow-network";
  // The ?url= form is named as /vsicurl/, and a prefix nested inside /vsizip/ or /vsigzip/ is
  // named by the network one inside it.
  const struct {
    std::string path;
    std::string message;
  } refused[] = {
      {"/vsicurl/" + url, "the grid lies on the network (GDAL's /vsicurl/" + only},
      {"/vsicurl_streaming/" + url, "the grid lies on the network (GDAL's /vsicurl_streaming/" + only},
      {"/vsicurl?url=" + url, "the grid lies on the network (GDAL's /vsicurl/" + only},
      {"/vsis3/bucket/top.tif", "the grid lies on the network (GDAL's /vsis3/" + only},
      {"/vsizip//vsicurl/" + server.url("grids.zip") + "/top.tif",
       "the grid lies on the network (GDAL's /vsicurl/" + only},
      {"/vsigzip/{/vsiaz/container/top.tif.gz}", "the grid lies on the network (GDAL's /vsiaz/" + only},
      // GDAL reads a path as virtual only from its start: these are local.
      {"/vsizip/grids.zip/top.tif", "cannot open: No such file or directory"},
      {"grids/vsicurl/top.tif", "cannot open: No such file or directory"},
  };
  ReadBuffers buffers;
  for (const auto& c : refused) {
    SCOPED_TRACE(c.path);
    expectRefusal([&] { openGrid(c.path, buffers); }, c.path, 0, c.message);
  }
  // No refused path made a request, not even the ones nested inside an archive prefix.
  EXPECT_EQ(server.connections(), 0);
#if BOREHOLE_WITH_GDAL
  buffers.network = true;
  try {
    openGrid("/vsicurl/" + url, buffers);
    ADD_FAILURE() << "a grid opened where nothing answers";
  } catch (const InputError& e) {
    // rfind from position 0 checks that the message starts with the prefix; the next line requires
    // GDAL's error to be on one line.
    EXPECT_EQ(e.message().rfind("GDAL cannot open the grid: ", 0), 0u) << e.message();
    EXPECT_EQ(e.message().find('\n'), std::string::npos) << e.message();
  }
  // With the network allowed, the open really is attempted against the listener.
  EXPECT_GT(server.connections(), 0) << "the request the network allows was not made";
#else
  buffers.network = true;
  // Allowing the network is not enough without GDAL; the refusal then names the build option.
  expectRefusal([&] { openGrid("/vsicurl/" + url, buffers); }, "/vsicurl/" + url, 0,
                "grids on the network are read through GDAL, and this build has none "
                "(BOREHOLE_WITH_GDAL=OFF)");
#endif
}

}  // namespace
}  // namespace borehole
