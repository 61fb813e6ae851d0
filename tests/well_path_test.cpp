/*
 * Tests the readers of well files (readWells on text, readWellFile on a path, readHeads and
 * readHeadFile for survey heads) across the three layouts: RMS well, well trace and CSV table or
 * survey. Each reader turns text into WellPath values or, given a callback, hands each well on as
 * soon as it is complete. expectStations compares every station field exactly, and expectRefusal
 * checks the file name, line and message of each InputError a reader throws. The refusal tables
 * pass every layout under one name, OP_1.w, so the layout is judged by the text and not by the
 * suffix.
 */
#include "sites/well_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

using namespace std::string_literals;

// A station as a well file gives it: MD, X, Y, TVDSS and its line.
struct Expected {
  // Compared with EXPECT_EQ, not within a tolerance, so each expected value must be exact in
  // binary: 260.5 and 215.25 are, while values from an arc are checked elsewhere with EXPECT_NEAR.
  double md, x, y, tvdss;
  int line;
};

// The size is checked with ASSERT first, so the loop below never indexes past either vector; a
// failed ASSERT leaves only this helper, and the calling test goes on.
void expectStations(const WellPath& well, const std::vector<Expected>& expected) {
  ASSERT_EQ(well.stations.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Names the failing station's index, since all four stations of a well share one call site.
    SCOPED_TRACE("station " + std::to_string(i));
    const Station& s = well.stations[i];
    EXPECT_EQ(s.md, expected[i].md);
    EXPECT_EQ(s.x, expected[i].x);
    EXPECT_EQ(s.y, expected[i].y);
    EXPECT_EQ(s.tvdss, expected[i].tvdss);
    // The line is the file line the station's record starts on, so refusals and picks can point
    // back into the file.
    EXPECT_EQ(s.line, expected[i].line);
  }
}

// The same well, OP_1, is kept in each of the three layout fixtures, and every layout must give
// identical stations, heads and datum.
TEST(WellFiles, TheThreeLayoutsOfOneWellGiveTheSameStations) {
  // The RMS well gives TVDSS, the trace Z = 25 - TVD, the CSV TVD below a
  // KB of 25: all the same depths below sea level.
  struct Case {
    const char* file;
    int wellLine;
    int firstStation;
  };
  // wellLine and firstStation are the lines of the well and its first station in each fixture;
  // each file has a different number of lines above its stations, and the stations follow on
  // consecutive lines.
  const Case cases[] = {{"wells/op_1.w", 3, 7}, {"wells/op_1.dev", 2, 10}, {"wells/op_1.csv", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The second argument is the name used in messages and in well.file; here it is the path
    // itself.
    const auto wells = readWellFile(c.file, c.file);
    ASSERT_EQ(wells.size(), 1u);
    const WellPath& well = wells[0];
    EXPECT_EQ(well.name, "OP_1");
    EXPECT_EQ(well.file, c.file);
    EXPECT_EQ(well.line, c.wellLine);
    EXPECT_EQ(well.headX, 1000);
    EXPECT_EQ(well.headY, 2000);
    ASSERT_TRUE(well.datum);
    EXPECT_EQ(*well.datum, 25);
    EXPECT_FALSE(well.arcs);
    const int n = c.firstStation;
    // With the datum 25 m above sea level, MD 0 lies at TVDSS -25, and 100 m straight down gives
    // 75.
    expectStations(well, {{0, 1000, 2000, -25, n},
                          {100, 1000, 2000, 75, n + 1},
                          {200, 1010, 2005, 170, n + 2},
                          {300, 1030, 2015, 260.5, n + 3}});
    // Straight between stations: halfway from MD 200 to 300.
    const PathPoint p = well.at(250);
    // at(250) lies halfway from the station at MD 200 (1010, 2005, 170) to the one at MD 300
    // (1030, 2015, 260.5), so it gives x 1020, y 2010 and TVDSS (170 + 260.5) / 2 = 215.25.
    EXPECT_EQ(p.x, 1020);
    EXPECT_EQ(p.y, 2010);
    EXPECT_EQ(p.tvdss, 215.25);
    // Elevation is TVDSS negated; TVD below the datum adds the 25 m of datum back, 215.25 + 25 =
    // 240.25.
    EXPECT_EQ(p.elevation(), -215.25);
    EXPECT_EQ(*well.tvdBelowDatum(p), 240.25);
  }
}

// An RMS well of one log named name, its values logs, at stations 5 and 12
// m apart along the path.
std::string rmsWell(const std::string& name, const char* first, const char* second,
                    const char* third) {
  return "1.0\nUnknown\nW 0 0 10\n2\nZONE DISC 1 a\n" + name + " UNK lin\n" +
         "0 0 1000 -999 " + first + "\n3 4 1000 1 " + second + "\n3 4 1012 -999 " + third +
         "\n";
}

// Each spelling, in either case and with the M_ or Q_ prefix, must be taken as the MD log, so MD
// comes from its values 1010, 1020 and 1033 rather than from the 0, 5 and 17 of the path length.
TEST(WellFiles, AnRmsWellTakesMdFromItsMdLogByAnyOfItsNames) {
  for (const char* name : {"MD", "md", "MDEPTH", "MDepth", "M_MDEPTH", "m_mdepth", "Q_MDEPTH",
                           "q_MDepth"}) {
    SCOPED_TRACE(name);
    const auto wells = readWells(rmsWell(name, "1010", "1020", "1033"), "w.w");
    ASSERT_EQ(wells.size(), 1u);
    // The stations keep their own X, Y and Z: Z 1000 in the file is TVDSS 1000.
    expectStations(wells[0], {{1010, 0, 0, 1000, 7}, {1020, 3, 4, 1000, 8}, {1033, 3, 4, 1012, 9}});
  }
}

// Neither the exact letters MD nor a prefixed form of them: each name here leaves the well with no
// MD log.
TEST(WellFiles, AnRmsWellWithoutAnMdLogMeasuresItsPathFromItsFirstStation) {
  // Legs of 5 (3, 4 across) and 12 (down); names near an MD log's are no MD log.
  for (const char* name : {"TVD", "MDX", "M_MD", "DEPTH"}) {
    SCOPED_TRACE(name);
    // The -999 of the middle station sits in a log that is not MD, so it must not be refused,
    // unlike the undefined MD case in the refusal table.
    const auto wells = readWells(rmsWell(name, "7", "-999", "9"), "w.w");
    ASSERT_EQ(wells.size(), 1u);
    // MD grows by the length of each leg: 0, then 0 + 5, then 5 + 12 = 17.
    expectStations(wells[0], {{0, 0, 0, 1000, 7}, {5, 3, 4, 1000, 8}, {17, 3, 4, 1012, 9}});
  }
}

// The last three tokens of the head are X, Y and RKB, and everything before them, inner blanks
// included and leading blanks dropped, is the name.
TEST(WellFiles, AnRmsWellNameMayHoldBlanksAndBlankStationLinesAreSkipped) {
  const auto wells =
      readWells("1.0\nUnknown\n  Well A 2  10.5 -20 30\n0\n\n1 2 3\n\n1 2 13\n", "a.w");
  ASSERT_EQ(wells.size(), 1u);
  EXPECT_EQ(wells[0].name, "Well A 2");
  EXPECT_EQ(wells[0].headX, 10.5);
  EXPECT_EQ(wells[0].headY, -20);
  EXPECT_EQ(*wells[0].datum, 30);
  expectStations(wells[0], {{0, 1, 2, 3, 6}, {10, 1, 2, 13, 8}});
}

// The first well gives its KB in lower case and its head Y with a unit after the number; the
// second gives no datum, and its Z must be taken over its TVD.
TEST(WellFiles, ATraceTakesZOrTvdBelowItsKbAndMayHoldSeveralWells) {
  const std::string text =
      "# WELL NAME: A\n"
      "# WELL HEAD X-COORDINATE: 5\n"
      "# WELL HEAD Y-COORDINATE: 6 (m)\n"
      "# well kb: 20\n"
      "==========\n"
      "tvd incl md x y\n"
      "0 0 0 5 6\n"
      "# a note below the columns\n"
      "50 0 50 5 6\n"
      "# WELL NAME: B 2\n"
      "# WELL HEAD X-COORDINATE: 7\n"
      "# WELL HEAD Y-COORDINATE: 8\n"
      "MD X Y Z TVD\n"
      "10 7 8 -3 999\n"
      "20 7 8 -13 999\n";
  const auto wells = readWells(text, "two.dev");
  ASSERT_EQ(wells.size(), 2u);
  EXPECT_EQ(wells[0].name, "A");
  EXPECT_EQ(wells[0].line, 1);
  EXPECT_EQ(*wells[0].datum, 20);
  // TVD below a KB of 20 gives TVDSS TVD - 20: 0 becomes -20 and 50 becomes 30.
  expectStations(wells[0], {{0, 5, 6, -20, 7}, {50, 5, 6, 30, 9}});
  // Z wins over TVD; a trace without a datum has none.
  EXPECT_EQ(wells[1].name, "B 2");
  EXPECT_EQ(wells[1].line, 10);
  EXPECT_EQ(wells[1].headX, 7);
  EXPECT_FALSE(wells[1].datum);
  expectStations(wells[1], {{10, 7, 8, 3, 14}, {20, 7, 8, 13, 15}});
}

TEST(WellFiles, ACsvTableHoldsWellsInTheOrderTheyComeEachByItsName) {
  // A byte order mark, TAB separated, a quoted name with a TAB, records of
  // the wells mixed, a row of bare delimiters, the depth as z.
  const std::string text =
      "\xEF\xBB\xBF# exported\n"
      "Z\tmd\tID\tx\ty\n"
      "-1\t0\t\"B\t1\"\t5\t6\n"
      "10\t0\tA\t1\t2\n"
      "\t\t\t\t\n"
      "0\t10\tA\t1\t2\n"
      "-21\t20\t\"B\t1\"\t5\t6\n"
      "-20\t30\tA\t1\t2\n";
  const auto wells = readWells(text, "mixed.csv");
  ASSERT_EQ(wells.size(), 2u);
  EXPECT_EQ(wells[0].name, "B\t1");
  EXPECT_EQ(wells[0].line, 3);
  EXPECT_FALSE(wells[0].datum);
  EXPECT_EQ(wells[0].headX, 5);
  // Z is an elevation, so TVDSS is its negation: B's Z -1 and -21 give 1 and 21, A's 10, 0 and -20
  // give -10, 0 and 20.
  expectStations(wells[0], {{0, 5, 6, 1, 3}, {20, 5, 6, 21, 7}});
  EXPECT_EQ(wells[1].name, "A");
  EXPECT_EQ(wells[1].line, 4);
  expectStations(wells[1], {{0, 1, 2, -10, 4}, {10, 1, 2, 0, 6}, {30, 1, 2, 20, 8}});
}

// The 90 degrees of inc at MD 10 would turn the path horizontal; the positions must be kept
// unchanged instead, and no arcs are flagged.
TEST(WellFiles, ACsvTableTakesTvdssAsItIsAndItsPositionsBeforeItsAngles) {
  // With inc and azi beside them, the positions are the path, no heads asked.
  const auto wells = readWells(
      "well,md,x,y,tvdss,kb,inc,azi\nP,0,1,2,-5,5,0,0\nP,10,1,2,5,5,90,0\n", "p.csv");
  ASSERT_EQ(wells.size(), 1u);
  EXPECT_FALSE(wells[0].arcs);
  EXPECT_EQ(*wells[0].datum, 5);
  // kb 5 becomes the datum, while tvdss is taken as it stands rather than derived from it.
  expectStations(wells[0], {{0, 1, 2, -5, 2}, {10, 1, 2, 5, 3}});
}

TEST(WellFiles, ASurveyTakesItsHeadsFromTheHeadsFile) {
  const WellHeads heads = readHeadFile("wells/heads.csv", "heads.csv");
  ASSERT_EQ(heads.heads().size(), 2u);
  EXPECT_EQ(heads.heads()[0].name, "A-1");
  EXPECT_EQ(heads.heads()[0].kb, 25);
  EXPECT_EQ(heads.heads()[1].line, 3);
  const auto wells = readWellFile("wells/survey.csv", "survey.csv", &heads);
  ASSERT_EQ(wells.size(), 2u);

  // Vertical to MD 500, then a quarter circle to horizontal east over 100 m
  // of MD: radius 200 / pi, as far east as down.
  const WellPath& a = wells[0];
  EXPECT_EQ(a.name, "A-1");
  EXPECT_TRUE(a.arcs);
  EXPECT_FALSE(a.tiedIn);
  EXPECT_EQ(*a.datum, 25);
  EXPECT_EQ(a.headX, 1000);
  ASSERT_EQ(a.stations.size(), 3u);
  // MD 0 lies at the KB of 25 from the heads, TVDSS -25; straight down 500 m gives 475.
  EXPECT_EQ(a.stations[0].tvdss, -25);
  EXPECT_EQ(a.stations[1].tvdss, 475);
  EXPECT_EQ(a.stations[1].x, 1000);
  const double r = 200 / std::acos(-1.0);
  EXPECT_NEAR(a.stations[2].x, 1000 + r, 1e-9);
  EXPECT_NEAR(a.stations[2].y, 2000, 1e-9);
  EXPECT_NEAR(a.stations[2].tvdss, 475 + r, 1e-9);
  EXPECT_EQ(a.stations[2].line, 5);
  EXPECT_EQ(a.stations[2].inclination, 90);

  // B-2 begins at MD 100: a vertical station at its head ties it in.
  const WellPath& b = wells[1];
  // tiedIn marks a well whose survey starts below the head; the added station at MD 0 comes from
  // no record, so its line is 0.
  EXPECT_TRUE(b.tiedIn);
  // KB 30 puts MD 0 at TVDSS -30, and straight down MD 100 and 250 give 70 and 220.
  expectStations(b, {{0, 1500, 2500, -30, 0}, {100, 1500, 2500, 70, 4}, {250, 1500, 2500, 220, 6}});
}

// A well as the callback form hands it on: its name, its line, its stations.
struct HandedWell {
  // The name, head line and stations expected of each well the callback receives.
  std::string name;
  int line;
  std::vector<Expected> stations;
};

TEST(WellFiles, HandsEachWellOnWholeInTheOrderItsFirstRecordComes) {
  const std::string header = "well,md,x,y,tvdss\n";
  struct Case {
    const char* what;
    std::string text;
    std::vector<HandedWell> wells;
  };
  const Case cases[] = {
      // The longer well first: the room its stations leave must hold none of
      // them for the next.
      {"together", header + "A,0,1,2,3\nA,10,1,2,13\nA,20,1,2,23\nB,0,5,6,7\nB,5,5,6,12\n",
       {{"A", 2, {{0, 1, 2, 3, 2}, {10, 1, 2, 13, 3}, {20, 1, 2, 23, 4}}},
        {"B", 5, {{0, 5, 6, 7, 5}, {5, 5, 6, 12, 6}}}}},
      {"mixed", header + "A,0,1,2,3\nB,0,5,6,7\nA,10,1,2,13\nB,5,5,6,12\nA,20,1,2,23\n",
       {{"A", 2, {{0, 1, 2, 3, 2}, {10, 1, 2, 13, 4}, {20, 1, 2, 23, 6}}},
        {"B", 3, {{0, 5, 6, 7, 3}, {5, 5, 6, 12, 5}}}}},
      // A quoted name is the bare one: A comes back after B.
      {"mixed, quoted", header + "A,0,1,2,3\n\"B\",0,5,6,7\n\"A\",10,1,2,13\nB,5,5,6,12\n",
       {{"A", 2, {{0, 1, 2, 3, 2}, {10, 1, 2, 13, 4}}},
        {"B", 3, {{0, 5, 6, 7, 3}, {5, 5, 6, 12, 5}}}}},
      // A record that runs over two lines inside its quoted name.
      {"together, a name over two lines",
       header + "\"C\n1\",0,1,2,3\n\"C\n1\",10,1,2,13\nA,0,5,6,7\nA,5,5,6,12\n",
       {{"C\n1", 2, {{0, 1, 2, 3, 2}, {10, 1, 2, 13, 4}}},
        {"A", 6, {{0, 5, 6, 7, 6}, {5, 5, 6, 12, 7}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<WellPath> handed;
    // No heads are needed for a path table, so nullptr is passed; each well is copied out, since
    // the callback receives only a reference.
    readWells(c.text, "t.csv", nullptr, [&](const WellPath& well) { handed.push_back(well); });
    ASSERT_EQ(handed.size(), c.wells.size());
    for (std::size_t i = 0; i < handed.size(); ++i) {
      SCOPED_TRACE(c.wells[i].name);
      EXPECT_EQ(handed[i].name, c.wells[i].name);
      EXPECT_EQ(handed[i].line, c.wells[i].line);
      // A table gives no separate head, so the head X must be the first station's X.
      EXPECT_EQ(handed[i].headX, c.wells[i].stations[0].x);
      expectStations(handed[i], c.wells[i].stations);
    }
  }
}

// Each case counts the wells handed on before the refusal and checks the line it names.
TEST(WellFiles, HandsOnEachWellOfWellsTogetherBeforeReadingTheNext) {
  const std::string header = "well,md,x,y,tvdss\n";
  const std::string trace = "# WELL HEAD X-COORDINATE: 1\n# WELL HEAD Y-COORDINATE: 2\nMD X Y Z\n";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> handed;  // before the refusal
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"together", header + "A,0,1,2,3\nA,10,1,2,13\nB,0,5,6,x\nB,5,5,6,12\n", {"A"}, 4,
       "expected a number in column 'tvdss' (field 5), found 'x'"},
      // Mixed wells are read whole before any is handed on.
      {"mixed", header + "A,0,1,2,3\nB,0,5,6,x\nA,10,1,2,13\nB,5,5,6,12\n", {}, 3,
       "expected a number in column 'tvdss' (field 5), found 'x'"},
      // Together, a well is refused for its order before the next is read.
      {"together, order", header + "A,0,1,2,3\nA,0,1,2,13\nB,0,5,6,x\nB,5,5,6,12\n", {}, 3,
       "MD 0 does not increase on 0 of line 2"},
      {"traces", "# WELL NAME: A\n" + trace + "0 1 2 0\n10 1 2 -10\n# WELL NAME: B\n" + trace +
                     "0 1 2 deep\n",
       {"A"}, 11, "expected a number in column 'Z' (value 4), found 'deep'"},
      // The whole file is cut into lines before any well is read.
      {"NUL below", header + "A,0,1,2,3\nA,10,1,2,13\nB,0,5,6,x\nB,5,5,6,12\0\n"s, {}, 5,
       "found a NUL byte, expected text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> handed;
    expectRefusal(
        [&] {
          readWells(c.text, "t.csv", nullptr,
                    [&](const WellPath& well) { handed.push_back(well.name); });
        },
        "t.csv", c.line, c.message);
    // The check comes after the throw, so wells handed before the refusal stay recorded.
    EXPECT_EQ(handed, c.handed);
  }
}

TEST(WellFiles, RefusesAFileThatCannotBeRead) {
  expectRefusal([] { readWellFile("wells/no-such.w", "no-such.w"); }, "no-such.w", 0,
                "cannot open: No such file or directory");
  expectRefusal([] { readWellFile("wells", "wells"); }, "wells", 0,
                "cannot read: it is a directory, not a file");
  expectRefusal([] { readHeadFile("wells/no-such.csv", "h.csv"); }, "h.csv", 0,
                "cannot open: No such file or directory");
}

const char* const kHeader = "1.0\nUnknown\nOP_1 1 2 3\n";

TEST(WellFiles, RefusesWhatNoWellIsNamingTheFileAndTheLine) {
  const std::string survey = "well,md,inc,azi\n";
  const RefusalCase cases[] = {
      // The layout.
      {"no layout", "\n\nhello world\n", 3,
       "expected a well file: an RMS well (a version such as 1.0 on line 1), a well trace ('# "
       "WELL NAME:' above its columns), or a table with columns well, md, and x, y, z or well, "
       "md, inc, azi; found 'hello world'"},
      {"empty", "\n \n", 0,
       "expected a well file: an RMS well (a version such as 1.0 on line 1), a well trace ('# "
       "WELL NAME:' above its columns), or a table with columns well, md, and x, y, z or well, "
       "md, inc, azi; found an empty file"},
      {"NUL", "well,md\nA,1\0"s, 2, "found a NUL byte, expected text"},
      // RMS well ASCII.
      {"short", "1.0\nUnknown\nW 1 2 3\n", 3,
       "the file ends on line 3, expected the type, the well head and the number of logs on "
       "lines 2 to 4"},
      {"head", "1.0\nUnknown\nOP_1 1 2\n0\n", 3,
       "expected the well head as 'NAME X Y RKB', found 'OP_1 1 2'"},
      {"count not whole", kHeader + "2.5\n"s, 4,
       "expected the number of logs, a whole number, found '2.5'"},
      {"count negative", kHeader + "-1\n"s, 4,
       "expected the number of logs, a whole number, found '-1'"},
      {"count too many", kHeader + "3\nMD\nZ\n"s, 6,
       "the file ends after 2 log lines of the 3 that line 4 announces"},
      {"log line empty", kHeader + "2\nMD\n\n1 2 3 4 5\n"s, 6,
       "expected the name of log 2 of 2 that line 4 announces, found an empty line"},
      // Fewer log lines than announced once read the first station as a log's
      // name, and ended in "well OP_1 has no station".
      {"logs announced, stations below", kHeader + "3\nMD\n1 2 3 0\n1 2 4 10\n"s, 6,
       "expected the name of log 2 of 3 that line 4 announces, found '1 2 3 0', a station: the "
       "file names 1 log"},
      {"numbers", kHeader + "4\nMD\nA\nB\nC\n1 2 3 0 1 2 3\n1 2 3 4 5\n"s, 10,
       "expected 7 numbers (X Y Z and 4 logs), found 5"},
      {"numbers no log", kHeader + "0\n1 2\n"s, 5, "expected 3 numbers (X Y Z), found 2"},
      {"a word", kHeader + "1\nMD\n1 2 deep 0\n"s, 6,
       "expected 4 numbers (X Y Z and 1 log), found 'deep' as number 3"},
      {"not finite", kHeader + "1\nMD\n1 2 3 1e400\n"s, 6,
       "expected 4 numbers (X Y Z and 1 log), found '1e400' as number 4"},
      {"md undefined", kHeader + "2\nZONE\nmd\n1 2 3 -999 0\n1 2 4 -999 -999\n"s, 8,
       "the MD log (log 2) is undefined (-999) at this station"},
      {"one station", kHeader + "1\nMD\n1 2 3 0\n"s, 3,
       "well OP_1 has 1 station, a well needs two or more"},
      {"no station", kHeader + "0\n"s, 3, "well OP_1 has no station, a well needs two or more"},
      {"md decreases", kHeader + "1\nMD\n1 2 3 0\n1 2 4 1215\n1 2 5 1210\n"s, 8,
       "MD 1210 does not increase on 1215 of line 7"},
      // Without an MD log, this once spoke of MDs the file does not hold.
      {"path repeats", kHeader + "0\n1 2 3\n1 2 3\n"s, 6,
       "the station repeats the one of line 5: the file has no MD log, so MD is the length along "
       "the path, which must grow from station to station"},
      // Stations this far apart once gave "MD -nan does not increase".
      {"beyond any map", kHeader + "0\n1e308 2 3\n-1e308 2 3\n"s, 5,
       "X 1e+308 lies beyond 1e+10 of 0, farther than any well reaches"},
      {"md beyond any well", kHeader + "1\nMD\n1 2 3 0\n1 2 4 1e300\n"s, 7,
       "MD 1e+300 lies beyond 1e+10 of 0, farther than any well reaches"},
      {"trace depth beyond", "# WELL NAME: T\n# WELL HEAD X-COORDINATE: 1\n# WELL HEAD "
       "Y-COORDINATE: 2\nMD X Y Z\n0 1 2 3\n10 1 2 -3e12\n", 6,
       "the depth 3e+12 lies beyond 1e+10 of 0, farther than any well reaches"},
      // The layout's refusal quotes the first line that is not blank, not the
      // last one it saw.
      {"no layout below a note", "# a note\nhello\n", 1,
       "expected a well file: an RMS well (a version such as 1.0 on line 1), a well trace ('# "
       "WELL NAME:' above its columns), or a table with columns well, md, and x, y, z or well, "
       "md, inc, azi; found '# a note'"},
      // Well traces.
      {"trace head value", "# WELL NAME: T\n# WELL HEAD X-COORDINATE: east (m)\n", 2,
       "expected a number after 'WELL HEAD X-COORDINATE:', found 'east (m)'"},
      {"trace datum value", "# WELL NAME: T\n# WELL DATUM (KB): \n", 2,
       "expected a number after 'WELL DATUM (...):', found nothing"},
      {"trace no name", "# WELL NAME:  \n", 1,
       "expected a well name after 'WELL NAME:', found nothing"},
      {"trace no head", "# WELL NAME: T\n# WELL HEAD X-COORDINATE: 1\nMD X Y Z\n", 3,
       "the trace of well T gives no well head: expected '# WELL HEAD X-COORDINATE:' and '# "
       "WELL HEAD Y-COORDINATE:' lines above its columns"},
      {"trace no columns",
       "# WELL NAME: T\n# WELL HEAD X-COORDINATE: 1\n# WELL HEAD Y-COORDINATE: 2\n", 1,
       "the trace of well T has no line of column names (MD X Y Z or TVD) below its '#' lines"},
      {"trace no z",
       "# WELL NAME: T\n# WELL HEAD X-COORDINATE: 1\n# WELL HEAD Y-COORDINATE: 2\nMD X Y INCL\n",
       4, "expected a column Z (elevation) or TVD in the column line, found 'MD X Y INCL'"},
      {"trace no md",
       "# WELL NAME: T\n# WELL HEAD X-COORDINATE: 1\n# WELL HEAD Y-COORDINATE: 2\nX Y Z\n", 4,
       "expected a column MD in the column line, found 'X Y Z'"},
      {"trace tvd no datum",
       "# WELL NAME: T\n# WELL HEAD X-COORDINATE: 1\n# WELL HEAD Y-COORDINATE: 2\nMD X Y TVD\n",
       4,
       "column TVD is measured from the datum, and the trace gives none: expected a '# WELL KB:' "
       "or '# WELL DATUM (...):' line above its columns"},
      {"trace values",
       "# WELL NAME: T\n# WELL HEAD X-COORDINATE: 1\n# WELL HEAD Y-COORDINATE: 2\nMD X Y Z DLS\n"
       "0 1 2 3 0\n10 1 2 3\n",
       6, "expected 5 values, one for each column, found 4"},
      {"trace word",
       "# WELL NAME: T\n# WELL HEAD X-COORDINATE: 1\n# WELL HEAD Y-COORDINATE: 2\nMD X Y Z DLS\n"
       "0 1 2 3 -\n10 one 2 3 -\n",
       6, "expected a number in column 'X' (value 2), found 'one'"},
      {"trace one station",
       "# WELL NAME: T\n# WELL HEAD X-COORDINATE: 1\n# WELL HEAD Y-COORDINATE: 2\nMD X Y Z\n"
       "0 1 2 3\n",
       1, "well T has 1 station, a well needs two or more"},
      // Tables.
      // A table of its header alone once gave no well and no word.
      {"header alone", "well,md,x,y,z\n\n", 0,
       "the table holds no well's station below its header"},
      {"no name column", "md,x,y,z\n1,2,3,4\n", 1,
       "the header names no column well, name or id"},
      {"no md column", "well,x,y,z\nA,2,3,4\n", 1, "the header names no column md"},
      {"neither", "well,md,z\nA,2,3\n", 1,
       "the header names neither columns x and y (a path) nor inc and azi (a survey)"},
      {"no depth", "well,md,x,y\nA,1,2,3\n", 1,
       "the header names no column z (elevation), tvdss (depth below sea level) or tvd (with "
       "kb)"},
      {"tvd without kb", "well,md,x,y,TVD\nA,1,2,3,4\n", 1,
       "the header names column 'TVD' and no column kb, the elevation of the datum it is "
       "measured from"},
      {"column twice", "well,md,x,y,z,X\nA,1,2,3,4,5\n", 1,
       "the header names column 'X' twice: fields 3 and 6"},
      {"empty name", "well,md,x,y,z\nA,0,1,2,3\n,10,1,2,3\n", 3,
       "expected a well name in column 'well' (field 1), found an empty field"},
      {"a word in a table", "well,md,x,y,z\nA,0,1,2,3\nA,ten,1,2,3\n", 3,
       "expected a number in column 'md' (field 2), found 'ten'"},
      {"short record", "well,md,x,y,z\nA,0,1,2\n", 2,
       "expected a number in column 'z' (field 5), found only 4 fields"},
      {"quote open", "well,md,x,y,z\nA,0,1,2,3\n\"B,0,1,2,3\n", 3,
       "a quoted field opened on this line is not closed before the end of the file"},
      {"kb changes", "well,md,x,y,tvd,kb\nA,0,1,2,0,25\nA,10,1,2,10,30\n", 3,
       "kb 30 differs from 25, the datum of well A from line 2"},
      // The station above is the well's own, not the line above.
      {"md of one well among others",
       "well,md,x,y,z\nA,0,1,2,3\nB,1215,1,2,3\nA,10,1,2,3\nB,1210,1,2,3\n", 5,
       "MD 1210 does not increase on 1215 of line 3"},
      {"one station in a table", "well,md,x,y,z\nA,0,1,2,3\nB,0,1,2,3\nA,1,1,2,3\n", 3,
       "well B has 1 station, a well needs two or more"},
      {"survey no azi", "well,md,inc\nA,0,0\n", 1,
       "the header names no column azi, azim or azimuth"},
      {"survey no inc", "well,md,Azimuth\nA,0,0\n", 1,
       "the header names no column inc, incl or inclination"},
      {"survey no heads", survey + "A,0,0,0\n", 1,
       "the file is a deviation survey, and no file gives the heads of its wells: give them "
       "with --heads FILE (columns well, x, y and kb)"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every layout is read under the one name OP_1.w, and no heads are given, so a survey must be
    // refused for its missing heads.
    expectRefusal([&] { readWells(c.text, "OP_1.w"); }, "OP_1.w", c.line, c.message);
  }
}

TEST(WellFiles, RefusesASurveyThatNoArcFollows) {
  // Heads at X 0, Y 0, KB 0 for A and B, so surveys are judged by their angles and MDs alone; A-4
  // is given no head.
  const WellHeads heads = readHeads("well,x,y,kb\nA,0,0,0\nB,0,0,0\n", "heads.csv");
  const std::string header = "well,md,inc,azi\n";
  // In the last case B starts at MD 10 pointing straight up; the tie-in at MD 0 points down, a 180
  // degree dogleg that no arc joins.
  const RefusalCase cases[] = {
      {"inclination", header + "A,0,0,0\nA,10,190,0\n", 3, "inclination 190 lies outside 0 \u2026 180"},
      {"inclination below", header + "A,0,-1,0\n", 2, "inclination -1 lies outside 0 \u2026 180"},
      {"azimuth not finite", header + "A,0,0,inf\n", 2,
       "expected a number in column 'azi' (field 4), found 'inf'"},
      {"above the datum", header + "A,-5,0,0\nA,10,0,0\n", 2,
       "MD -5 lies above the datum, where a survey's MD is 0"},
      {"md", header + "A,1215,0,0\nA,1210,0,0\n", 3, "MD 1210 does not increase on 1215 of line 2"},
      {"no head", header + "A,0,0,0\nA,10,0,0\nA-4,0,0,0\nA-4,10,0,0\n", 4,
       "well A-4 has no head in heads.csv"},
      {"turns back", header + "B,0,0,0\nB,10,0,0\nB,20,180,0\n", 4,
       "the path turns back on itself from line 3 to this line (a dogleg of 180 degrees): no arc "
       "joins the two directions"},
      // Once given positions beyond any grid and reported outside.
      {"md beyond any well", header + "A,0,0,0\nA,1e308,0,0\n", 3,
       "MD 1e+308 lies beyond 1e+10 of 0, farther than any well reaches"},
      {"turns back from the tie-in", header + "B,10,180,0\nB,20,180,0\n", 2,
       "the path turns back on itself from the tie-in at MD 0 to this line (a dogleg of 180 "
       "degrees): no arc joins the two directions"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The heads are passed by pointer and must stay alive while the reader runs.
    expectRefusal([&] { readWells(c.text, "survey.csv", &heads); }, "survey.csv", c.line,
                  c.message);
  }
}

TEST(WellFiles, RefusesHeadsThatAreNoTableOfHeads) {
  // A line of bare delimiters is skipped, as in a well table, leaving no head; a repeated name is
  // refused at its second line and names the first.
  const RefusalCase cases[] = {
      {"no header", "# only a note\n", 0,
       "expected a header line naming columns well, x, y and kb, found none"},
      {"no kb", "well,x,y\nA,1,2\n", 1, "the header names no column kb"},
      {"no head", "well,x,y,kb\n,,,\n", 0, "the file holds no well head below its header"},
      {"twice", "well,x,y,kb\nA,1,2,3\nB,1,2,3\nA,1,2,3\n", 4,
       "well A has a head on line 2 already"},
      {"not finite", "well,x,y,kb\nA,1,2,1e999\n", 2,
       "expected a number in column 'kb' (field 4), found '1e999'"},
      {"beyond any map", "well,x,y,kb\nA,1,2,3\nB,-2e300,2,3\n", 3,
       "the head of well B lies beyond 1e+10 of 0, farther than any well reaches"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusal([&] { readHeads(c.text, "heads.csv"); }, "heads.csv", c.line, c.message);
  }
}

}  // namespace
}  // namespace borehole
