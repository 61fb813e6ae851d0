/*
 * Tests the project-file reader and the Project loaded from it. Each test writes a text to a
 * temporary .prj file, reads it, and compares the slices, the location and scale numbers, the
 * declared value sense and the warnings with what the layout promises. parse() drives
 * getProjectFile in the order its accessors need: setFile, then getLinesProjectFile, then
 * analyzeProjectFileContent, and only then the getters. It gathers their answers into a Parsed.
 * kThree and kThreeSlices are the baseline that every lenient variant must reproduce. Refusals go
 * through loadProject and expectRefusal, which is handed the file, line and message the error must
 * carry.
 */
#include "project/get_projectFile.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "core/input_error.h"
#include "project/project.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

using namespace std::string_literals;

// One slice as read back through the reader's accessors. operator== lets EXPECT_EQ compare whole
// vectors of slices at once.
struct ReadSlice {
  std::string path, name;
  int red, green, blue;
  bool operator==(const ReadSlice& o) const {
    return path == o.path && name == o.name && red == o.red &&
           green == o.green && blue == o.blue;
  }
};

// A warning as a test expects it: its line and message (the file is the
// temporary project's).
struct Warned {
  // The 1-based line of the project file that the warning points at.
  int line;
  std::string message;
  bool operator==(const Warned& o) const { return line == o.line && message == o.message; }
};

// GoogleTest finds this overload by name and uses it to print a Warned as "line: message" in
// failure output, instead of raw bytes.
void PrintTo(const Warned& w, std::ostream* os) { *os << w.line << ": " << w.message; }

// Everything parse() collects from one reading. params is indexed as the tests compare it: 0 is
// location X, 1 is location Y, 2 is the vertical scale.
struct Parsed {
  std::vector<ReadSlice> slices;
  double params[3];
  std::vector<Warned> warnings;
  // Stays empty unless a values line declares a sense.
  std::optional<ValueSense> sense;
};

// The TempFile lives until parse() returns, so the file exists through every reader call below.
// Its path is known only here, so the file check on warnings is done here too.
Parsed parse(const std::string& text) {
  TempFile file(text, ".prj");
  getProjectFile reader;
  reader.setFile(file.c_str());
  reader.getLinesProjectFile();
  reader.analyzeProjectFileContent();
  Parsed project;
  // The slice count comes from the reader after analysis, so a text that yields no slices leaves
  // project.slices empty.
  for (int i = 0; i < reader.getNumberSlices(); ++i) {
    project.slices.push_back({reader.getPathFileSlice(i), reader.getNameSlice(i),
                              reader.getRed(i), reader.getGreen(i),
                              reader.getBlue(i)});
  }
  // Fills all three entries of params: X, Y, then the vertical scale.
  reader.getProjectionParams(project.params);
  project.sense = reader.getDeclaredSense();
  // Every warning must name the temporary file. Only its line and message are kept, so cases can
  // spell out warnings without the random path.
  for (const InputWarning& w : reader.getWarnings()) {
    EXPECT_EQ(w.file, file.path());
    project.warnings.push_back({w.line, w.message});
  }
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

// The slices that kThree, and each lenient variant of it, must yield, in file order.
const std::vector<ReadSlice> kThreeSlices = {
    {"grids/top", "Top", 255, 0, 0},
    {"grids/middle", "Middle", 0, 255, 0},
    {"grids/base", "Base", 0, 0, 255},
};

// The plain case: three slices, then the three number lines in order.
TEST(ProjectFile, ReadsSlicesLocationAndScale) {
  const Parsed p = parse(kThree);
  EXPECT_EQ(p.slices, kThreeSlices);
  EXPECT_EQ(p.params[0], 512.5);
  EXPECT_EQ(p.params[1], 740.25);
  EXPECT_EQ(p.params[2], 10.0);
}

// Texts that differ from kThree only in ways the layout allows: each gives
// kThree's slices and numbers, and warns only where a number line holds
// more than its number.
TEST(ProjectFile, LenienciesOfTheLayoutChangeNothing) {
  // warnedLines defaults to empty, so a case that names no lines expects no warnings at all.
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> warnedLines = {};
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
       std::string(kThree, sizeof kThree - 17) +
           "  512.5 m east\n 740.25m\n10 units per drawing unit\n",
       {5, 6, 7}},
      {"no line end after the scale", std::string(kThree, sizeof kThree - 2)},
      {"lines after the scale", std::string(kThree) + "notes\n1 2 3\n"},
      {"any leading field", std::string("3\nfirst grids/top Top (255,0,0)\n") +
                                "- grids/middle Middle (0,255,0)\n"
                                "@@ grids/base Base (0,0,255)\n512.5\n740.25\n10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed p = parse(c.text);
    EXPECT_EQ(p.slices, kThreeSlices);
    EXPECT_EQ(p.params[0], 512.5);
    EXPECT_EQ(p.params[1], 740.25);
    EXPECT_EQ(p.params[2], 10.0);
    // Only the lines of the warnings are compared here; their wording is checked in the tests
    // further down.
    std::vector<int> warnedLines;
    for (const Warned& w : p.warnings) warnedLines.push_back(w.line);
    EXPECT_EQ(warnedLines, c.warnedLines);
  }
}

// The values line: the line right after the vertical scale's may say which
// way the values run. Each text is kThree with something after its scale:
// the slices and numbers always read as kThree's, and a line that is no
// values line is read by nothing, as it was before there were any.
TEST(ProjectFile, TheLineAfterTheScaleMayDeclareWhichWayTheValuesRun) {
  // A typed empty optional, so cases without a declaration can name their expected sense in one
  // word.
  constexpr std::optional<ValueSense> none;
  // The two message tails. ignored is for a malformed values line, and late is for one that is not
  // right after the scale line.
  const std::string ignored = " is ignored: expected 'values depth' or 'values elevation'";
  const std::string late =
      " is read by nothing: it belongs on the line right after the vertical scale";
  struct Case {
    const char* what;
    std::string after;
    std::optional<ValueSense> sense;
    std::vector<Warned> warnings = {};
  };
  const Case cases[] = {
      {"no values line", "", none},
      {"depth", "values depth\n", ValueSense::depth},
      {"elevation", "values elevation\n", ValueSense::elevation},
      {"any case, spaces around and between", "  VALUES   Depth  \n", ValueSense::depth},
      {"no line end after it", "Values ELEVATION", ValueSense::elevation},
      {"a CR LF line end", "values depth\r\n", ValueSense::depth},
      {"notes after it", "values depth\nnotes\n", ValueSense::depth},
      // Notes such as old projects hold: no declaration, and no warning.
      {"a note of more words", "values depth below sea level\n", none},
      {"a note that does not begin with values", "the values are depths\n", none},
      {"a misspelt sense", "values dpeth\n", none, {{8, "the values line 'values dpeth'" + ignored}}},
      {"no sense", " values \n", none, {{8, "the values line 'values'" + ignored}}},
      {"a colon", "values: depth\n", none, {{8, "the values line 'values: depth'" + ignored}}},
      {"an equals sign", "values=depth\n", none, {{8, "the values line 'values=depth'" + ignored}}},
      {"value for values", "value depth\n", none, {{8, "the values line 'value depth'" + ignored}}},
      // The TAB ends the text, and the sense with it.
      {"a TAB between the words", "values\tdepth\n", none, {{8, "the values line 'values'" + ignored}}},
      {"after an empty line", "\nvalues depth\n", none, {{9, "the values line 'values depth'" + late}}},
      {"a second one", "values depth\n\nvalues elevation\n", ValueSense::depth,
       {{10, "the values line 'values elevation'" + late}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // kThree decays to a pointer, and adding c.after builds a std::string. The slices and numbers
    // must stay kThree's whatever follows the scale.
    const Parsed p = parse(kThree + c.after);
    EXPECT_EQ(p.slices, kThreeSlices);
    EXPECT_EQ(p.params[0], 512.5);
    EXPECT_EQ(p.params[1], 740.25);
    EXPECT_EQ(p.params[2], 10.0);
    EXPECT_EQ(p.sense, c.sense);
    EXPECT_EQ(p.warnings, c.warnings);
  }
}

// On the scale's own line the words are text after its number, as before.
TEST(ProjectFile, ASenseOnTheScalesLineDeclaresNothing) {
  const Parsed p = parse(std::string(kThree, sizeof kThree - 4) + "10 values depth\n");
  EXPECT_EQ(p.params[2], 10.0);
  EXPECT_EQ(p.sense, std::nullopt);
  EXPECT_EQ(p.warnings, (std::vector<Warned>{
                            {7, "the vertical scale line holds more than its number: "
                                "'10 values depth' reads as 10"}}));
}

// loadProject carries the declared sense into Project.declaredSense. senseOf then combines it with
// a sense given on the command line.
TEST(Project, CarriesTheDeclaredSenseWhichTheCommandLineOverrides) {
  TempFile declared(std::string(kThree) + "values depth\n", ".prj");
  TempFile silent(kThree, ".prj");
  const Project depth = loadProject(declared.path());
  const Project plain = loadProject(silent.path());
  EXPECT_EQ(depth.declaredSense, ValueSense::depth);
  EXPECT_EQ(plain.declaredSense, std::nullopt);
  struct Case {
    const Project& project;
    std::optional<ValueSense> given;
    ValueSense sense;
  };
  // A given sense always wins, then the declared one. With neither, the result is elevation, as
  // the first case shows.
  const Case cases[] = {
      {plain, std::nullopt, ValueSense::elevation},
      {plain, ValueSense::depth, ValueSense::depth},
      {depth, std::nullopt, ValueSense::depth},
      {depth, ValueSense::elevation, ValueSense::elevation},
      {depth, ValueSense::depth, ValueSense::depth},
  };
  for (const Case& c : cases) {
    // The index of the case in the array, since the cases have no names.
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(senseOf(c.project, c.given), c.sense);
  }
}

TEST(ProjectFile, ColoursOutsideTheByteRangeAreKeptAsWritten) {
  // Components outside 0..255 are neither clamped nor refused, up to the largest 32-bit int,
  // 2147483647.
  const Parsed p = parse("1\n1 g n (-1,300,2147483647)\n0\n0\n1\n");
  ASSERT_EQ(p.slices.size(), 1u);
  EXPECT_EQ(p.slices[0], (ReadSlice{"g", "n", -1, 300, 2147483647}));
}

// The accessors are called in reverse slice order, in mixed order and twice over. Each call must
// give the same answer, so none of them may consume or advance state.
TEST(ProjectFile, AccessorsGiveTheSameValuesInAnyOrderAndAsOften) {
  TempFile file(kThree, ".prj");
  getProjectFile reader;
  reader.setFile(file.c_str());
  reader.getLinesProjectFile();
  reader.analyzeProjectFileContent();
  for (int round = 0; round < 2; ++round) {
    for (int i = 2; i >= 0; --i) {
      const ReadSlice& s = kThreeSlices[static_cast<std::size_t>(i)];
      EXPECT_EQ(reader.getBlue(i), s.blue);
      EXPECT_STREQ(reader.getPathFileSlice(i), s.path.c_str());
      EXPECT_EQ(reader.getRed(i), s.red);
      EXPECT_EQ(reader.getNameSlice(i), s.name);
      EXPECT_EQ(reader.getGreen(i), s.green);
    }
  }
  // Writing into one returned name must not reach the reader or another copy.
  std::string first = reader.getNameSlice(1);
  const std::string second = reader.getNameSlice(1);
  first[0] = 'X';  // each call hands out its own copy
  EXPECT_EQ(second, "Middle");
  EXPECT_EQ(reader.getNameSlice(1), "Middle");
  EXPECT_EQ(reader.getSliceLine(0), 2);
  EXPECT_EQ(reader.getSliceLine(2), 4);
}

// The divisor is 256, not 255. So 255 gives 255/256 rather than 1, 256 gives exactly 1, and values
// outside 0..256 map outside 0..1.
TEST(Project, DividesColoursBy256) {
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

TEST(Project, HoldsEachSliceAndTheLocationOnItsOwn) {
  // The empty lines push the slice lines to 3 and 5. The negative scale -5 is accepted, since only
  // 0 and non-finite scales are refused.
  TempFile file("2\n\n1 a.grd Sand (255,128,0)\n\n2 b.grd Clay (0,64,256)\n1\n2\n-5\n",
                ".prj");
  const Project project = loadProject(file.path());
  ASSERT_EQ(project.sliceCount(), 2);
  EXPECT_EQ(project.path, file.path());
  EXPECT_EQ(project.slice(0).name, "Sand");
  EXPECT_EQ(project.slice(1).name, "Clay");
  EXPECT_EQ(project.slice(1).gridPath, "b.grd");
  EXPECT_EQ(project.slice(0).colour, (std::array<int32_t, 3>{255, 128, 0}));
  // colourOf applies the same division to each component: (0,64,256) becomes (0, 0.25, 1).
  EXPECT_EQ(colourOf(project.slice(1)), (std::array<float, 3>{0.0f, 0.25f, 1.0f}));
  EXPECT_EQ(project.slice(0).line, 3);
  EXPECT_EQ(project.slice(1).line, 5);
  EXPECT_EQ(project.location.x, 1.0);
  EXPECT_EQ(project.location.y, 2.0);
  EXPECT_EQ(project.verticalScale, -5.0);
  // sliceLabel begins with a space, so callers can append it straight after their own text.
  EXPECT_EQ(sliceLabel(project, 1), " (slice 1 'Clay', listed on line 5 of " + file.path() + ")");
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
       "2000000000 slices, but only 1 slice line is complete"},
      {"slice line without colour", "1\n1 g n\n", 2,
       "the file ends before the colour of slice 0: line 1 announces 1 slice, "
       "but only 0 slice lines are complete"},
      {"slice line without a name", "2\n1 a A (1,2,3)\n2 g ", 3,
       "the file ends before the name of slice 1: line 1 announces 2 slices, "
       "but only 1 slice line is complete"},
      {"slice line without blue", "1\n1 g n (1,2,3\n0\n0\n1\n", 2,
       "the colour of slice 0 lacks its closing ')': expected (R,G,B), found '(1,2,3'"},
      {"colour beyond 32 bits", "1\n1 g n (1,99999999999,3)\n0\n0\n1\n", 2,
       "the green component '99999999999' of slice 0 is beyond the 32-bit range"},
      // The component's own line, where the colour runs on.
      {"colour beyond 32 bits on a later line", "1\n1 g n (1,\n\n-99999999999,3)\n0\n0\n1\n",
       4, "the green component '-99999999999' of slice 0 is beyond the 32-bit range"},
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
      // Regression: the path was cut at the NUL, and the grid 'g' read.
      {"a NUL in a grid path", "1\n1 g\0.bak n (1,2,3)\n0\n0\n1\n"s, 2,
       "found a NUL byte, expected text"},
      {"a NUL after the count", "1\0\n1 g n (1,2,3)\n0\n0\n1\n"s, 1,
       "found a NUL byte, expected text"},
  };
  // Each text is refused through loadProject, with the file, line and message checked for every
  // case.
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".prj");
    expectRefusal([&] { loadProject(file.path()); }, file.path(), c.line,
                  c.message);
  }
}

// Slips that the run goes on after: the values read as they always were,
// and one warning that names the slip, on the slice line it concerns.
TEST(ProjectFile, WarnsOfSlipsAndReadsOnAsBefore) {
  // params is a std::array here, so each case can list its three numbers inline.
  struct Case {
    const char* what;
    std::string text;
    std::vector<ReadSlice> slices;
    std::array<double, 3> params;
    std::vector<Warned> warnings;
  };
  // In the five-field cases red reads 0 with no warning of its own, as the expected colours show.
  // In "a count too small", slice b's line is read as X = 2, the 5 and 7 lines as Y and the scale,
  // and the 10 line by nothing.
  const Case cases[] = {
      {"a name with a space", "1\n1 g Upper sandstone (200,100,50)\n5\n7\n10\n",
       {{"g", "Upper", 0, 100, 50}}, {5, 7, 10},
       {{2, "the line of slice 0 holds 5 fields, expected 4 (LEAD PATH NAME (R,G,B)): "
            "a path or a name holds no spaces; read as grid path 'g', name 'Upper', "
            "colour (0,100,50)"}}},
      {"a path with a space", "1\n1 my grids/a.grd A (1,2,3)\n5\n7\n10\n",
       {{"my", "grids/a.grd", 0, 2, 3}}, {5, 7, 10},
       {{2, "the line of slice 0 holds 5 fields, expected 4 (LEAD PATH NAME (R,G,B)): "
            "a path or a name holds no spaces; read as grid path 'my', name "
            "'grids/a.grd', colour (0,2,3)"}}},
      // The opener is then the second space, and red reads "(1".
      {"two spaces before the colour", "1\n1 a A  (1,2,3)\n5\n7\n10\n",
       {{"a", "A", 0, 2, 3}}, {5, 7, 10},
       {{2, "the line of slice 0 holds 5 fields, expected 4 (LEAD PATH NAME (R,G,B)): "
            "a path or a name holds no spaces; read as grid path 'a', name 'A', "
            "colour (0,2,3)"}}},
      // Slice 0 takes 4 and 5 from slice B's line, and B is gone.
      {"a colour that lacks a component", "1\n1 a A (10,20)\n2 b B (4,5,6)\n5\n7\n10\n",
       {{"a", "A", 10, 20, 5}}, {5, 7, 10},
       {{2, "the colour of slice 0 '(10,20)' lacks a component or its ')': it runs on "
            "to line 3 and reads (10,20,5)"}}},
      // Regression: the opener was the line end, and the search for a '('
      // before the first component read past the text.
      {"a colour on the line after its slice line", "1\n1 a A \n(1,2,3)\n5\n7\n10\n",
       {{"a", "A", 0, 2, 3}}, {5, 7, 10},
       {{2, "the red component of slice 0 holds no number, found '(1': it reads 0"}}},
      {"a component that holds no number", "1\n1 a A (1,x,3)\n5\n7\n10\n",
       {{"a", "A", 1, 0, 3}}, {5, 7, 10},
       {{2, "the green component of slice 0 holds no number, found 'x': it reads 0"}}},
      // One warning, of the first: the others are likely the same slip.
      {"components that hold no number", "1\n1 a A (x,2,z)\n5\n7\n10\n",
       {{"a", "A", 0, 2, 0}}, {5, 7, 10},
       {{2, "the red component of slice 0 holds no number, found 'x': it reads 0"}}},
      {"text after a colour", "2\n1 a A (1,2,3) red\n2 b B (4,5,6)\n5\n7\n10\n",
       {{"a", "A", 1, 2, 3}, {"b", "B", 4, 5, 6}}, {5, 7, 10},
       {{2, "text after the colour of slice 0 is ignored: 'red'"}}},
      // Regression: the number lines began on the slice line, and X read ''.
      {"a space after the last colour", "1\n1 a A (1,2,3) \n5\n7\n10\n",
       {{"a", "A", 1, 2, 3}}, {5, 7, 10},
       {{2, "spaces after the colour of slice 0 are ignored: a slice line ends at ')'"}}},
      {"a space after a colour before the next slice line",
       "2\n1 a A (1,2,3) \n2 b B (4,5,6)\n5\n7\n10\n",
       {{"a", "A", 1, 2, 3}, {"b", "B", 4, 5, 6}}, {5, 7, 10},
       {{2, "spaces after the colour of slice 0 are ignored: a slice line ends at ')'"}}},
      {"a number line with more than its number", "1\n1 a A (1,2,3)\n5 m\n7\n10\n",
       {{"a", "A", 1, 2, 3}}, {5, 7, 10},
       {{3, "the location X line holds more than its number: '5 m' reads as 5"}}},
      {"a count too small", "1\n1 a A (1,2,3)\n2 b B (4,5,6)\n5\n7\n10\n",
       {{"a", "A", 1, 2, 3}}, {2, 5, 7},
       {{3, "the location X line looks like a slice line: line 1 announces 1 slice; "
            "it reads as the location X 2"}}},
      {"a slice line after the scale", "1\n1 a A (1,2,3)\n5\n7\n10\n2 b B (4,5,6)\n",
       {{"a", "A", 1, 2, 3}}, {5, 7, 10},
       {{6, "a slice line after the vertical scale: line 1 announces 1 slice, and it "
            "is read by nothing"}}},
  };
  // The same checks as in the lenient test, except that here each warning's wording must match
  // too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed p = parse(c.text);
    EXPECT_EQ(p.slices, c.slices);
    EXPECT_EQ(p.params[0], c.params[0]);
    EXPECT_EQ(p.params[1], c.params[1]);
    EXPECT_EQ(p.params[2], c.params[2]);
    EXPECT_EQ(p.warnings, c.warnings);
  }
}

TEST(Project, CarriesTheWarningsOfTheFile) {
  // The trailing "x" after the colour gives one warning. loadProject must keep it with the file
  // and the line, 2.
  TempFile file("1\n1 a.grd Sand (1,2,3) x\n5\n7\n10\n", ".prj");
  const Project table = loadProject(file.path());
  ASSERT_EQ(table.warnings.size(), 1u);
  EXPECT_EQ(table.warnings[0].file, file.path());
  EXPECT_EQ(table.warnings[0].line, 2);
  EXPECT_EQ(table.warnings[0].message, "text after the colour of slice 0 is ignored: 'x'");
}

// Refusals whose first wording pointed elsewhere: at the last line, at an
// empty grid path, at the end of a text that a TAB or a CR had cut short.
TEST(ProjectFile, RefusalsNameTheRealCause) {
  const RefusalCase cases[] = {
      {"two spaces before the grid path", "1\n1  g n (1,2,3)\n0\n0\n1\n", 2,
       "expected one space between the fields of slice 0, found two before its grid path"},
      {"two components", "1\n1 g n (1,2)\n0\n0\n1\n", 2,
       "the colour of slice 0 lacks its blue component: expected (R,G,B), found '(1,2)'"},
      {"one component", "1\n1 g n (1)\n0\n0\n1\n", 2,
       "the colour of slice 0 lacks its green and blue components: expected (R,G,B), "
       "found '(1)'"},
      {"a TAB in a slice line", "1\n1 g\tn (1,2,3)\n0\n0\n1\n", 2,
       "the text ends at the TAB on line 2 before the grid path of slice 0: line 1 "
       "announces 1 slice, but only 0 slice lines are complete"},
      {"a TAB in a colour", "2\n1 g n (1,2,3)\n2 g n (1,2\t,3)\n0\n0\n1\n", 3,
       "the text ends at the TAB on line 3 before the blue of slice 1: line 1 "
       "announces 2 slices, but only 1 slice line is complete"},
      {"a TAB in a number line", "1\n1 g n (1,2,3)\n0\t\n0\n1\n", 3,
       "the text ends at the TAB on line 3 before the location Y line, expected after "
       "the slice lines"},
      {"lines that end in CR alone", "1\r1 g n (1,2,3)\r0\r0\r1\r", 1,
       "the lines end in CR alone, with no LF: expected LF or CR LF line ends"},
      // Regression: only line 1 was looked at, and the lines after it read as
      // one slice line: "the file ends before the location X line".
      {"lines that end in CR alone after a first line in CR LF",
       "1\r\n1 g n (1,2,3)\r0\r0\r1\r", 2,
       "the lines end in CR alone, with no LF: expected LF or CR LF line ends"},
      {"a line that ends in CR alone among LF lines",
       "2\n1 a A (1,2,3)\n2 b B (4,5,6)\r0\n0\n1\n", 3,
       "the lines end in CR alone, with no LF: expected LF or CR LF line ends"},
      {"a colour that runs on, then too few lines",
       "2\n1 a A (10,20)\n2 b B (4,5,6)\n0\n0\n1\n", 6,
       "the file ends before the line of slice 1: line 1 announces 2 slices, but only "
       "1 slice line is complete; the colour of slice 0 on line 2 runs on to line 3"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".prj");
    expectRefusal([&] { loadProject(file.path()); }, file.path(), c.line,
                  c.message);
  }
}

// Errors in opening or reading the file itself point at no line. Their line is 0, and what() is
// just "path: message".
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
    // ADD_FAILURE is reached only if loadProject returns instead of throwing.
    try {
      loadProject(c.path);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), c.path);
      // 0 stands for "no line" here, since project lines are counted from 1.
      EXPECT_EQ(e.line(), 0);
      EXPECT_EQ(e.message(), c.message);
      EXPECT_EQ(std::string(e.what()), std::string(c.path) + ": " + c.message);
    }
  }
}

}  // namespace
}  // namespace borehole
