#include "input/get_projectFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_refusal.h"
#include "input/input_error.h"
#include "model/slice_table.h"
#include "temp_file.h"

namespace borehole {
namespace {

struct Slice {
  std::string path, name;
  int red, green, blue;
  bool operator==(const Slice& o) const {
    return path == o.path && name == o.name && red == o.red &&
           green == o.green && blue == o.blue;
  }
};

struct Project {
  std::vector<Slice> slices;
  double params[3];
};

Project parse(const std::string& text) {
  TempFile file(text, ".prj");
  getProjectFile reader;
  reader.setFile(file.c_str());
  reader.getLinesProjectFile();
  reader.analyzeProjectFileContent();
  Project project;
  for (int i = 0; i < reader.getNumberSlices(); ++i) {
    project.slices.push_back({reader.getPathFileSlice(i), reader.getNameSlice(i),
                              reader.getRed(i), reader.getGreen(i),
                              reader.getBlue(i)});
  }
  reader.getProjectionParams(project.params);
  return project;
}

const char kThree[] =
    "3\n"
    "1 grids/top Top (255,0,0)\n"
    "2 grids/middle Middle (0,255,0)\n"
    "3 grids/base Base (0,0,255)\n"
    "512.5\n"
    "740.25\n"
    "10\n";

const std::vector<Slice> kThreeSlices = {
    {"grids/top", "Top", 255, 0, 0},
    {"grids/middle", "Middle", 0, 255, 0},
    {"grids/base", "Base", 0, 0, 255},
};

TEST(ProjectFile, ReadsSlicesLocationAndScale) {
  const Project p = parse(kThree);
  EXPECT_EQ(p.slices, kThreeSlices);
  EXPECT_EQ(p.params[0], 512.5);
  EXPECT_EQ(p.params[1], 740.25);
  EXPECT_EQ(p.params[2], 10.0);
}

// Texts that differ from kThree only in ways the layout allows: each gives
// kThree's slices and numbers.
TEST(ProjectFile, LenienciesOfTheLayoutChangeNothing) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"CR LF line ends",
       "3\r\n1 grids/top Top (255,0,0)\r\n2 grids/middle Middle (0,255,0)\r\n"
       "3 grids/base Base (0,0,255)\r\n512.5\r\n740.25\r\n10\r\n"},
      {"a TAB after the scale ends the text",
       std::string(kThree, sizeof kThree - 2) + "\tanything\n99\n"},
      {"text after the count", std::string("3 slices, top down") + (kThree + 1)},
      {"spaces before the count", std::string("   ") + kThree},
      {"spaces inside the parentheses",
       "3\n1 grids/top Top ( 255 , 0 , 0 )\n2 grids/middle Middle (0, 255,0)\n"
       "3 grids/base Base (  0,0,  255)\n512.5\n740.25\n10\n"},
      {"empty lines before and between slice lines",
       "3\n\n\n1 grids/top Top (255,0,0)\n\n2 grids/middle Middle (0,255,0)\n"
       "3 grids/base Base (0,0,255)\n512.5\n740.25\n10\n"},
      {"a fractional component reads its integer part",
       "3\n1 grids/top Top (255.9,0.2,0)\n2 grids/middle Middle (0,255,0)\n"
       "3 grids/base Base (0,0,255.5)\n512.5\n740.25\n10\n"},
      {"any opener character",
       "3\n1 grids/top Top [255,0,0)\n2 grids/middle Middle x0,255,0)\n"
       "3 grids/base Base  0,0,255)\n512.5\n740.25\n10\n"},
      {"spaces before and text after the numbers",
       std::string(kThree, sizeof kThree - 18) +
           "  512.5 m east\n 740.25m\n10 units per drawing unit\n"},
      {"no line end after the scale", std::string(kThree, sizeof kThree - 2)},
      {"lines after the scale", std::string(kThree) + "notes\n1 2 3\n"},
      {"any leading field", std::string("3\nfirst grids/top Top (255,0,0)\n") +
                                "- grids/middle Middle (0,255,0)\n"
                                "@@ grids/base Base (0,0,255)\n512.5\n740.25\n10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Project p = parse(c.text);
    EXPECT_EQ(p.slices, kThreeSlices);
    EXPECT_EQ(p.params[0], 512.5);
    EXPECT_EQ(p.params[1], 740.25);
    EXPECT_EQ(p.params[2], 10.0);
  }
}

TEST(ProjectFile, ColoursOutsideTheByteRangeAreKeptAsWritten) {
  const Project p = parse("1\n1 g n (-1,300,2147483647)\n0\n0\n1\n");
  ASSERT_EQ(p.slices.size(), 1u);
  EXPECT_EQ(p.slices[0], (Slice{"g", "n", -1, 300, 2147483647}));
}

TEST(ProjectFile, AccessorsGiveTheSameValuesInAnyOrderAndAsOften) {
  TempFile file(kThree, ".prj");
  getProjectFile reader;
  reader.setFile(file.c_str());
  reader.getLinesProjectFile();
  reader.analyzeProjectFileContent();
  for (int round = 0; round < 2; ++round) {
    for (int i = 2; i >= 0; --i) {
      const Slice& s = kThreeSlices[static_cast<std::size_t>(i)];
      EXPECT_EQ(reader.getBlue(i), s.blue);
      EXPECT_STREQ(reader.getPathFileSlice(i), s.path.c_str());
      EXPECT_EQ(reader.getRed(i), s.red);
      EXPECT_EQ(reader.getNameSlice(i), s.name);
      EXPECT_EQ(reader.getGreen(i), s.green);
    }
  }
  std::string first = reader.getNameSlice(1);
  const std::string second = reader.getNameSlice(1);
  first[0] = 'X';  // each call hands out its own copy
  EXPECT_EQ(second, "Middle");
  EXPECT_EQ(reader.getNameSlice(1), "Middle");
  EXPECT_EQ(reader.getSliceLine(0), 2);
  EXPECT_EQ(reader.getSliceLine(2), 4);
}

TEST(SliceTable, DividesColoursBy256) {
  struct Case {
    int written;
    float intensity;
  };
  const Case cases[] = {{0, 0.0f},           {64, 0.25f},
                        {128, 0.5f},         {255, 255.0f / 256.0f},
                        {256, 1.0f},         {300, 300.0f / 256.0f},
                        {-1, -1.0f / 256.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(colourIntensity(c.written), c.intensity);
  }
}

TEST(SliceTable, CopiesNamesAndKeepsPathsIntoTheReader) {
  TempFile file("2\n\n1 a.grd Sand (255,128,0)\n\n2 b.grd Clay (0,64,256)\n1\n2\n-5\n",
                ".prj");
  getProjectFile reader;
  const SliceTable table = loadProject(file.c_str(), reader);
  EXPECT_EQ(table.numberLayers, 2);
  EXPECT_EQ(table.numLayers, 2);
  EXPECT_EQ(table.slName, (std::vector<std::string>{"Sand", "Clay"}));
  EXPECT_EQ(table.red, (std::vector<float>{255.0f / 256, 0.0f}));
  EXPECT_EQ(table.green, (std::vector<float>{0.5f, 0.25f}));
  EXPECT_EQ(table.blue, (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(table.gridPaths[1], reader.getPathFileSlice(1));
  EXPECT_EQ(table.sliceLines, (std::vector<int>{3, 5}));
  EXPECT_EQ(table.prjParams[0], 1.0);
  EXPECT_EQ(table.prjParams[1], 2.0);
  EXPECT_EQ(table.prjParams[2], -5.0);
}

TEST(ProjectFile, RefusesWhatCannotServeWithFileLineAndMessage) {
  const RefusalCase cases[] = {
      {"no count", "slices\n1 g n (1,2,3)\n0\n0\n1\n", 1,
       "line 1 must hold the slice count, found 'slices'"},
      {"empty file", "", 1, "line 1 must hold the slice count, found ''"},
      {"count of 0", "0\n0\n0\n1\n", 1,
       "the slice count must be at least 1, found 0"},
      {"negative count", "-2\n", 1, "the slice count must be at least 1, found -2"},
      {"count beyond 32 bits", "4294967296\n", 1,
       "the slice count '4294967296' is beyond the 32-bit range"},
      // A huge count in a short file must not size anything.
      {"count far beyond the lines", "2000000000\n1 g n (1,2,3)\n0\n0\n1\n", 5,
       "the file ends before the line of slice 1: line 1 announces "
       "2000000000 slices, but only 1 slice lines are complete"},
      {"slice line without colour", "1\n1 g n\n", 2,
       "the file ends before the name of slice 0: line 1 announces 1 slices, "
       "but only 0 slice lines are complete"},
      {"slice line without blue", "1\n1 g n (1,2,3\n0\n0\n1\n", 5,
       "the file ends before the blue of slice 0: line 1 announces 1 slices, "
       "but only 0 slice lines are complete"},
      {"colour beyond 32 bits", "1\n1 g n (1,99999999999,3)\n0\n0\n1\n", 2,
       "the green component '99999999999' of slice 0 is beyond the 32-bit range"},
      {"no number lines", "1\n1 g n (1,2,3)\n", 2,
       "the file ends before the location X line, expected after the slice lines"},
      {"no scale line", "1\n1 g n (1,2,3)\n0\n0\n", 4,
       "the file ends before the vertical scale line, expected after the slice lines"},
      {"a word for Y", "1\n1 g n (1,2,3)\n0\nnorth\n1\n", 4,
       "expected the location Y, found 'north'"},
      {"infinite X", "1\n1 g n (1,2,3)\n1e400\n0\n1\n", 3,
       "the location X must be a finite number, found '1e400'"},
      {"scale of 0", "1\n1 g n (1,2,3)\n0\n0\n0.0\n", 5,
       "the vertical scale must be a finite number other than 0, found '0.0'"},
      {"infinite scale", "1\n1 g n (1,2,3)\n0\n0\n-1e999\n", 5,
       "the vertical scale must be a finite number other than 0, found '-1e999'"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".prj");
    getProjectFile reader;
    expectRefusal([&] { loadProject(file.c_str(), reader); }, file.path(), c.line,
                  c.message);
  }
}

TEST(ProjectFile, RefusesAFileThatCannotBeOpenedWithTheSystemsReason) {
  struct Case {
    const char* path;
    const char* message;
  };
  const Case cases[] = {
      {"no/such/project.prj", "cannot open: No such file or directory"},
      {".", "cannot read: it is a directory, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    getProjectFile reader;
    try {
      loadProject(c.path, reader);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), c.path);
      EXPECT_EQ(e.line(), 0);
      EXPECT_EQ(e.message(), c.message);
      EXPECT_EQ(std::string(e.what()), std::string(c.path) + ": " + c.message);
    }
  }
}

}  // namespace
}  // namespace borehole
