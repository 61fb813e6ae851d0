/*
 * Checks the writers that turn each location's slice values into CSV, a text table, JSON or SVG,
 * and the writers that list the picks along a well path. records drives a location writer in the
 * order it needs: begin with the count, write once per location with its name, then end. Output is
 * compared byte for byte or parsed back with nlohmann::json. LogSettings carries the chosen
 * columns, decimals, a datum, the value sense, a section's along points and the SVG panel hang.
 * chooseFields turns column names into indices into locationFields, and terminalText writes out
 * control characters for the table.
 */
#include "render/log/log_format.h"

#include "support/column_of.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "render/log/csv_columns.h"
#include "render/log/terminal_text.h"
#include "render/log/well_log.h"
#include "render/svg/svg_format.h"

namespace borehole {
namespace {

// Three slices; names that need quoting in CSV and one that is not UTF-8.
Project threeSlices() {
  // The colour {0, 300, -1} lies outside 0 to 255 and still reaches JSON unchanged. "Base\xff" is
  // not UTF-8, so JSON must replace that byte.
  Project t;
  t.path = "demo.prj";
  t.slices = {{"Top", "", {255, 0, 0}, 0},
              {"Sand, \"wet\"", "", {0, 300, -1}, 0},
              {"Base\xff", "", {1, 2, 3}, 0}};
  t.verticalScale = 100;
  return t;
}

// A location with its four nodes' values, one with a blanked value, one
// outside. The first's second slice lies above its first at one node, so
// its thickness band reaches below 0.
std::vector<LocationColumn> columns() {
  // Node values decide each slice's band and the thickness band. For the first location, slice 0's
  // nodes 100.25, 101, 99.5 and 100 give low 99.5 and high 101. Subtracting slice 1's nodes gives
  // 20.25, 22, -1 and 19, so its thickness runs from -1 to 22. The second location's 1.70141e38 is
  // expected to come out blank.
  const Corners corners{{10, 11, 14, 15}, 0, 0};
  return {
      columnOf({160, 150}, Cell{2, 2, 10}, {100.25, 80, 50.125}, corners,
               {{100.25, 101, 99.5, 100}, {80, 79, 100.5, 81}, {50.125, 50, 51, 49}}),
      columnOf({0.1, -2}, Cell{0, 0, 0}, {100, 1.70141e38, 40}, corners,
               {{100, 100, 100, 100}, {1.70141e38, 5, 5, 5}, {40, 40, 40, 40}}),
      outsideColumn({999, 0}, 3),
  };
}

// The records of columns in format, each location named by names (none
// where a name is "" or missing), as a run writes them.
std::string records(LogFormat format, const Project& table,
                    const std::vector<LocationColumn>& columns,
                    const std::vector<std::string>& names = {}, LogSettings settings = {}) {
  std::ostringstream out;
  const auto writer = makeLogWriter(format, out, table, settings);
  writer->begin(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A location past the end of names gets an empty view, which writes no name.
    const std::string_view name = i < names.size() ? names[i] : std::string_view();
    // The second member is a section distance; none is given here.
    const NamedSite site{name, std::nullopt};
    writer->write(site, columns[i]);
  }
  writer->end();
  return out.str();
}

// The first location's depths: 100.25 - 80 and 100.25 - 50.125; the
// second's middle slice is blank, so it has none.
TEST(LogFormat, CsvHasARowPerSlicePerLocationInShortestForm) {
  // Slice 1's thickness is 80 - 50.125 = 29.875, and the last slice has none. A blank row empties
  // every number but keeps the indices, while an outside location also empties column, row and
  // node. Shortest form writes 101, not 101.00.
  EXPECT_EQ(records(LogFormat::csv, threeSlices(), columns()),
            "x,y,column,row,node,slice,name,value,thickness,status,low,high,"
            "thickness_low,thickness_high,id,depth\n"
            "160,150,2,2,10,0,Top,100.25,20.25,ok,99.5,101,-1,22,,0\n"
            "160,150,2,2,10,1,\"Sand, \"\"wet\"\"\",80,29.875,ok,79,100.5,29,49.5,,20.25\n"
            "160,150,2,2,10,2,Base\xff,50.125,,ok,49,51,,,,50.125\n"
            "0.1,-2,0,0,0,0,Top,100,,ok,100,100,,,,0\n"
            "0.1,-2,0,0,0,1,\"Sand, \"\"wet\"\"\",,,blank,,,,,,\n"
            "0.1,-2,0,0,0,2,Base\xff,40,,ok,40,40,,,,60\n"
            "999,0,,,,0,Top,,,outside,,,,,,\n"
            "999,0,,,,1,\"Sand, \"\"wet\"\"\",,,outside,,,,,,\n"
            "999,0,,,,2,Base\xff,,,outside,,,,,,\n");
}

// Each field chosen alone: the first location's column of the whole CSV
// above, named W 1.
TEST(LogColumns, EachFieldChosenAloneIsThatColumnOfTheWholeRecord) {
  const struct {
    const char* name;
    const char* rows;
  } cases[] = {
      {"x", "160\n160\n160\n"},
      {"y", "150\n150\n150\n"},
      {"column", "2\n2\n2\n"},
      {"row", "2\n2\n2\n"},
      {"node", "10\n10\n10\n"},
      {"slice", "0\n1\n2\n"},
      {"name", "Top\n\"Sand, \"\"wet\"\"\"\nBase\xff\n"},
      {"value", "100.25\n80\n50.125\n"},
      {"thickness", "20.25\n29.875\n\n"},
      {"status", "ok\nok\nok\n"},
      {"low", "99.5\n79\n49\n"},
      {"high", "101\n100.5\n51\n"},
      {"thickness_low", "-1\n29\n\n"},
      {"thickness_high", "22\n49.5\n\n"},
      {"id", "W 1\nW 1\nW 1\n"},
      {"depth", "0\n20.25\n50.125\n"},
  };
  // locationFields(false) lists the 16 location fields, and the ASSERT makes the cases cover each
  // one.
  const std::vector<std::string> names = locationFields(false);
  ASSERT_EQ(names.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // On failure chooseFields returns no value and sets error, which the ASSERT prints.
    const auto chosen = chooseFields(c.name, names, error);
    ASSERT_TRUE(chosen) << error;
    LogSettings settings;
    // One chosen field gives a one-column CSV whose header is the field's own name, written for
    // the first location alone.
    settings.columns = *chosen;
    EXPECT_EQ(records(LogFormat::csv, threeSlices(), {columns()[0]}, {"W 1"}, settings),
              std::string(c.name) + "\n" + c.rows);
  }
}

TEST(LogColumns, ChosenFieldsComeInTheOrderGivenInCsvAndInATable) {
  std::string error;
  LogSettings settings;
  // Blanks around names are trimmed and a name may repeat, so value comes out twice.
  settings.columns = *chooseFields(" value, x ,value", locationFields(false), error);
  // The outside location has no value, so only x is filled on each of its three rows.
  EXPECT_EQ(records(LogFormat::csv, threeSlices(), {columns()[2]}, {}, settings),
            "value,x,value\n,999,\n,999,\n,999,\n");
  // The table right-aligns each chosen field in a width of 14 at two decimals, so 50.125 shows as
  // 50.12.
  EXPECT_EQ(records(LogFormat::table, threeSlices(), {columns()[0]}, {}, settings),
            "       value             x         value\n"
            "      100.25        160.00        100.25\n"
            "       80.00        160.00         80.00\n"
            "       50.12        160.00         50.12\n");
}

TEST(LogColumns, RefusesANameThatIsNoFieldListingThoseThereAre) {
  const struct {
    const char* list;
    const char* error;
  } cases[] = {
      {"x,depht", "unknown column 'depht': the columns are x, y, column, row, node, slice, name, "
                  "value, thickness, status, low, high, thickness_low, thickness_high, id, depth"},
      {"x,,y", "an empty column name: the columns are x, y, column, row, node, slice, name, "
               "value, thickness, status, low, high, thickness_low, thickness_high, id, depth"},
      {" ", "expected column names separated by commas, found nothing"},
      // distance is a field of sections alone.
      {"distance", "unknown column 'distance': the columns are x, y, column, row, node, slice, "
                   "name, value, thickness, status, low, high, thickness_low, thickness_high, "
                   "id, depth"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    std::string error;
    // A list with an empty name between commas gets a different message from one that holds only
    // blanks.
    EXPECT_FALSE(chooseFields(c.list, locationFields(false), error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // locationFields(true) adds distance at index 16, after the 16 location fields, and the indices
  // follow the order given.
  EXPECT_EQ(*chooseFields("distance,x", locationFields(true), error),
            (std::vector<std::size_t>{16, 0}));
}

TEST(LogFormat, TableShowsAHeadingAndARowPerSlice) {
  // The last slice shows no thickness. In the second location slice 0's thickness reads blank
  // because slice 1 below it is blank, and the outside location gets one line.
  EXPECT_EQ(records(LogFormat::table, threeSlices(), columns()),
            "location X 160, Y 150: column 2, row 2, node 10\n"
            "slice  name          value  band of the nodes  thickness\n"
            "    0  Top          100.25  [99.50 \u2026 101.00]      20.25\n"
            "    1  Sand, \"wet\"   80.00  [79.00 \u2026 100.50]      29.88\n"
            "    2  Base\xff         50.12  [49.00 \u2026 51.00]\n"
            "\n"
            "location X 0.1, Y -2: column 0, row 0, node 0\n"
            "slice  name          value  band of the nodes  thickness\n"
            "    0  Top          100.00  [100.00 \u2026 100.00]      blank\n"
            "    1  Sand, \"wet\"   blank  [blank]                blank\n"
            "    2  Base\xff         40.00  [40.00 \u2026 40.00]\n"
            "\n"
            "location X 999, Y 0: outside the grid\n");
}

TEST(LogFormat, JsonReadsBackToTheSameValues) {
  // Parsed back, the JSON keeps numbers as numbers and blanks as null.
  const auto doc = nlohmann::json::parse(records(LogFormat::json, threeSlices(), columns()));
  EXPECT_EQ(doc["project"], "demo.prj");
  const auto& locations = doc["locations"];
  ASSERT_EQ(locations.size(), 3u);

  const auto& first = locations[0];
  EXPECT_EQ(first["x"], 160.0);
  EXPECT_EQ(first["status"], "ok");
  EXPECT_EQ(first["node"], 10);
  EXPECT_EQ(first["slices"][0]["value"], 100.25);
  EXPECT_EQ(first["slices"][0]["thickness"], 20.25);
  EXPECT_EQ(first["slices"][0]["color"], nlohmann::json({255, 0, 0}));
  EXPECT_EQ(first["slices"][1]["name"], "Sand, \"wet\"");
  EXPECT_EQ(first["slices"][1]["color"], nlohmann::json({0, 300, -1}));
  EXPECT_TRUE(first["slices"][2]["thickness"].is_null());
  EXPECT_EQ(first["slices"][2]["name"], "Base\xEF\xBF\xBD");  // replaced
  EXPECT_EQ(first["slices"][0]["low"], 99.5);
  EXPECT_EQ(first["slices"][0]["high"], 101.0);
  EXPECT_EQ(first["slices"][0]["thickness_low"], -1.0);
  EXPECT_EQ(first["slices"][0]["thickness_high"], 22.0);
  EXPECT_TRUE(first["slices"][2]["thickness_low"].is_null());

  const auto& blank = locations[1]["slices"];
  EXPECT_TRUE(blank[0]["thickness"].is_null());
  EXPECT_TRUE(blank[1]["value"].is_null());
  EXPECT_EQ(blank[1]["status"], "blank");
  EXPECT_TRUE(blank[1]["low"].is_null());
  EXPECT_EQ(blank[2]["value"], 40.0);

  const auto& outside = locations[2];
  EXPECT_EQ(outside["status"], "outside");
  EXPECT_TRUE(outside["column"].is_null());
  EXPECT_TRUE(outside["node"].is_null());
  // An outside location still lists one entry per slice, each marked outside.
  EXPECT_EQ(outside["slices"].size(), 3u);
  EXPECT_EQ(outside["slices"][0]["status"], "outside");
  EXPECT_TRUE(outside["slices"][0]["value"].is_null());
}

TEST(LogFormat, ACrossingIsTheSlicesStatusAndMarksItsRow) {
  Project t = threeSlices();
  // Every node equals the slice's value, so slice 0's thickness is 10 - 30 = -20, which marks it
  // as crossing with a band of -20 to -20. Slice 1's thickness, 30 - 5 = 25, stays ok.
  const std::vector<LocationColumn> crossing = {
      columnOf({1, 2}, Cell{0, 0, 0}, {10, 30, 5}, Corners{{0, 0, 0, 0}, 0, 0},
               {{10, 10, 10, 10}, {30, 30, 30, 30}, {5, 5, 5, 5}})};
  const std::string csv = records(LogFormat::csv, t, crossing);
  const std::string table = records(LogFormat::table, t, crossing);
  EXPECT_NE(csv.find("\n1,2,0,0,0,0,Top,10,-20,crossing,10,10,-20,-20,,0\n"), std::string::npos)
      << csv;
  EXPECT_NE(csv.find(",30,25,ok,"), std::string::npos);
  EXPECT_NE(table.find("-20.00  crossing: slice 1 'Sand, \"wet\"' lies above slice 0 'Top'\n"),
            std::string::npos)
      << table;
}

// Regression: a crossing slice read on a grid of its own ran its two notes
// together ("lies above  at its grid's ..."), so its node read as the next
// slice's, and neither slice was named.
TEST(LogFormat, ACrossingRowSaysWhereItsSliceWasReadThenWhichSliceLiesAboveWhich) {
  Project t = threeSlices();
  t.slices[2].name = "Base\x1b[2J";
  // Depths: slice 2 at 1540 lies above slice 1 at 1560, which its own
  // lattice reads at column 1, row 0, node 1.
  LocationColumn column = columnOf({100, 50}, Cell{1, 0, 1}, {1510, 1560, 1540});
  // Giving slice 1 a lattice and cell of its own adds the "at its grid's" note to its row.
  column.slices[1].lattice = 1;
  column.slices[1].cell = Cell{1, 0, 1};
  LogSettings depths;
  // As depths, the thickness is the next value less this one: 1560 - 1510 = 50 and 1540 - 1560 =
  // -20. The second is negative, so row 1 is the crossing. The ESC in slice 2's name is written
  // out as \x1b.
  depths.sense = ValueSense::depth;
  EXPECT_EQ(records(LogFormat::table, t, {column}, {}, depths),
            "location X 100, Y 50: column 1, row 0, node 1\n"
            "slice  name           value  band of the nodes  thickness\n"
            "    0  Top          1510.00  [blank]      50.00\n"
            "    1  Sand, \"wet\"  1560.00  [blank]     -20.00  at its grid's column 1, "
            "row 0, node 1; crossing: slice 2 'Base\\x1b[2J' lies above slice 1 'Sand, \"wet\"'\n"
            "    2  Base\\x1b[2J  1540.00  [blank]\n");
  // Read as elevations the same values cross at slice 0 instead.
  const std::string elevations = records(LogFormat::table, t, {column});
  // As elevations the signs flip: 1510 - 1560 = -50 crosses at row 0, while row 1's 1560 - 1540 =
  // 20 keeps only its grid note.
  EXPECT_NE(elevations.find("-50.00  crossing: slice 1 'Sand, \"wet\"' lies above slice 0 'Top'\n"),
            std::string::npos)
      << elevations;
  EXPECT_NE(elevations.find("20.00  at its grid's column 1, row 0, node 1\n"), std::string::npos)
      << elevations;
}

// The streamed document is byte for byte what a whole document's two-space
// dump would be, the layout today's scripts and diffs see.
TEST(LogFormat, JsonIsLaidOutAsADumpOfTheWholeDocument) {
  using ordered = nlohmann::ordered_json;
  // The second run has no locations at all.
  const std::vector<std::vector<LocationColumn>> runs = {columns(), {}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.size());
    const std::string text =
        records(LogFormat::json, threeSlices(), run, {"W1", "", "A \"q\"\xff"});
    // ordered_json keeps keys in the order written, so a dump at indent 2 plus a final newline
    // must reproduce the text exactly.
    EXPECT_EQ(ordered::parse(text).dump(2) + "\n", text);
  }
  // With no locations the array is written as [] and closes the document.
  EXPECT_NE(records(LogFormat::json, threeSlices(), {}).find("\"locations\": []\n}"),
            std::string::npos);
}

TEST(LogFormat, JsonCarriesTheNameAndEachSlicesDepth) {
  const auto doc = nlohmann::json::parse(
      records(LogFormat::json, threeSlices(), columns(), {"W1", "", "A \"q\"\xff"}));
  const auto& locations = doc["locations"];
  EXPECT_EQ(locations[0]["id"], "W1");
  // An empty name gives a null id, and a byte that is not UTF-8 is replaced.
  EXPECT_TRUE(locations[1]["id"].is_null());
  EXPECT_EQ(locations[2]["id"], "A \"q\"\xEF\xBF\xBD");
  const double depths[] = {0, 20.25, 50.125};  // 100.25 less each value
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(locations[0]["slices"][k]["depth"], depths[k]);
  // For the second location the depths are 100 - 100 = 0, null for the blank, then 100 - 40 = 60.
  EXPECT_EQ(locations[1]["slices"][0]["depth"], 0.0);
  EXPECT_TRUE(locations[1]["slices"][1]["depth"].is_null());  // blank
  EXPECT_EQ(locations[1]["slices"][2]["depth"], 60.0);
  EXPECT_TRUE(locations[2]["slices"][0]["depth"].is_null());  // outside
}

TEST(LogFormat, EveryFormatNamesALocationThatHasAName) {
  // A name goes first in the table heading. The second location's name is empty, so its heading
  // has none.
  const auto named = records(LogFormat::table, threeSlices(), columns(), {"W1", "", "Far"});
  EXPECT_NE(named.find("location W1, X 160, Y 150: column 2, row 2, node 10\n"),
            std::string::npos) << named;
  EXPECT_NE(named.find("\nlocation X 0.1, Y -2: column 0"), std::string::npos) << named;
  EXPECT_NE(named.find("\nlocation Far, X 999, Y 0: outside the grid\n"), std::string::npos)
      << named;

  // Only the first location is named. Its name is quoted in the id column, and the others leave
  // that field empty.
  const auto csv = records(LogFormat::csv, threeSlices(), columns(), {"Well, \"A\""});
  EXPECT_NE(csv.find("\n160,150,2,2,10,0,Top,100.25,20.25,ok,99.5,101,-1,22,"
                     "\"Well, \"\"A\"\"\",0\n"),
            std::string::npos) << csv;
  EXPECT_NE(csv.find("\n999,0,,,,2,Base\xff,,,outside,,,,,,\n"), std::string::npos) << csv;

  // The SVG title escapes & in a name as &amp;.
  const auto svg = records(LogFormat::svg, threeSlices(), columns(), {"A & B"});
  EXPECT_NE(svg.find("<title>A &amp; B, X 160, Y 150</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>X 0.1, Y -2</title>"), std::string::npos);
}

// Regression: the table printed names raw, so an ESC sequence reached the
// terminal and a line break in a well's name forged a heading of its own.
TEST(LogFormat, TableWritesOutTheControlCharactersOfNames) {
  Project t = threeSlices();
  t.slices[0].name = "Top\x1b[2J";
  t.slices[1].name = "Sand\tWet";
  const std::vector<LocationColumn> first = {columns()[0]};
  // Unescaped, the line break in the name would start a line that reads like a heading of its own.
  // The \xff byte is not a control character and is kept.
  EXPECT_EQ(records(LogFormat::table, t, first, {"W1\nlocation X 0, Y 0"}),
            "location W1\\nlocation X 0, Y 0, X 160, Y 150: column 2, row 2, node 10\n"
            "slice  name         value  band of the nodes  thickness\n"
            "    0  Top\\x1b[2J  100.25  [99.50 \u2026 101.00]      20.25\n"
            "    1  Sand\\tWet    80.00  [79.00 \u2026 100.50]      29.88\n"
            "    2  Base\xff        50.12  [49.00 \u2026 51.00]\n");
}

// CSV and JSON carry a name whole: CSV quotes one that holds a line break,
// JSON escapes every control character.
TEST(LogFormat, CsvAndJsonKeepTheControlCharactersOfNamesInsideTheirQuotes) {
  const std::vector<LocationColumn> first = {columns()[0]};
  const std::string name = "W1\nlocation\x1b[2J";
  const std::string csv = records(LogFormat::csv, threeSlices(), first, {name});
  // CSV writes the line break and ESC raw inside the quoted field.
  EXPECT_NE(csv.find(",\"W1\nlocation\x1b[2J\",0\n"), std::string::npos) << csv;
  const std::string json = records(LogFormat::json, threeSlices(), first, {name});
  EXPECT_NE(json.find("\"id\": \"W1\\nlocation\\u001b[2J\""), std::string::npos) << json;
  EXPECT_EQ(nlohmann::json::parse(json)["locations"][0]["id"], name);
}

TEST(TerminalText, WritesOutEachControlCharacterAndKeepsTheRest) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"Well 1, \"north\" \\ #2", "Well 1, \"north\" \\ #2"},
      {"\xC3\x96stra \xE2\x80\xA6 \xF0\x9F\x8C\x8B", "\xC3\x96stra \xE2\x80\xA6 \xF0\x9F\x8C\x8B"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      // C1 controls: as UTF-8, and as lone bytes, which some terminals obey.
      {"\xC2\x9B" "2J \xC2\x85", "\\u009b2J \\u0085"},
      {"\x9B" "2J", "\\x9b2J"},
      // Bytes that are not UTF-8 and no control are kept.
      {"Base\xff \xC2\xA0 \xC3", "Base\xff \xC2\xA0 \xC3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(terminalText(c.text), c.shown);
  }
}

// With a datum each depth is the datum less the value: 120 - 100.25, ...
TEST(LogFormat, ADatumMovesEveryDepth) {
  LogSettings settings;
  settings.datum = 120;
  // A datum of 120 gives 120 - 100.25 = 19.75, then 40 and 69.875 for the first location, 20,
  // empty and 80 for the second, and empty depths for the outside one.
  const auto csv = records(LogFormat::csv, threeSlices(), columns(), {}, settings);
  std::vector<std::string> depths;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) depths.push_back(line.substr(line.rfind(',') + 1));
  const std::vector<std::string> expected = {"19.75", "40", "69.875", "20", "", "80", "", "", ""};
  EXPECT_EQ(depths, expected);
}

// Panel by panel, the picture is the one writeSvg draws of all the columns.
TEST(LogFormat, SvgStreamsTheSamePictureAsWholeDocument) {
  std::ostringstream whole;
  writeSvg(whole, threeSlices(), columns(), 200, 800);
  LogSettings settings;
  // sharedHang finds one top and scale across all columns. Passing it in settings lets the
  // streamed writer, which sees one column at a time, draw its panels the way writeSvg draws the
  // whole set.
  const auto hang = sharedHang(threeSlices(), columns(), ValueSense::elevation);
  ASSERT_TRUE(hang);
  settings.panelHang = std::make_pair(hang->top, hang->scale);
  EXPECT_EQ(records(LogFormat::svg, threeSlices(), columns(), {}, settings), whole.str());
}

LogSettings withDecimals(int decimals) {
  LogSettings settings;
  settings.decimals = decimals;
  return settings;
}

// The whole CSV above at two decimals: 50.125 is a tie that goes down to
// the even 50.12, 29.875 one that goes up to 29.88; indices stay integers
// and blanks stay empty.
TEST(LogDecimals, CsvWritesEveryNumberButTheIndicesToTheDecimalsGiven) {
  // Even x = 0.1 becomes 0.10, while column, row, node and slice stay integers.
  EXPECT_EQ(records(LogFormat::csv, threeSlices(), columns(), {}, withDecimals(2)),
            "x,y,column,row,node,slice,name,value,thickness,status,low,high,"
            "thickness_low,thickness_high,id,depth\n"
            "160.00,150.00,2,2,10,0,Top,100.25,20.25,ok,99.50,101.00,-1.00,22.00,,0.00\n"
            "160.00,150.00,2,2,10,1,\"Sand, \"\"wet\"\"\",80.00,29.88,ok,79.00,100.50,29.00,"
            "49.50,,20.25\n"
            "160.00,150.00,2,2,10,2,Base\xff,50.12,,ok,49.00,51.00,,,,50.12\n"
            "0.10,-2.00,0,0,0,0,Top,100.00,,ok,100.00,100.00,,,,0.00\n"
            "0.10,-2.00,0,0,0,1,\"Sand, \"\"wet\"\"\",,,blank,,,,,,\n"
            "0.10,-2.00,0,0,0,2,Base\xff,40.00,,ok,40.00,40.00,,,,60.00\n"
            "999.00,0.00,,,,0,Top,,,outside,,,,,,\n"
            "999.00,0.00,,,,1,\"Sand, \"\"wet\"\"\",,,outside,,,,,,\n"
            "999.00,0.00,,,,2,Base\xff,,,outside,,,,,,\n");
}

// The table's "%4.2f" gives way to one decimal, its heading's shortest
// X and Y too: 100.25 and 20.25 are ties that go down to 100.2 and 20.2.
TEST(LogDecimals, TableWritesItsHeadingValuesBandsAndThicknessesToTheDecimalsGiven) {
  // 29.875 rounds to 29.9, and the blank thickness is still written as the word blank.
  EXPECT_EQ(records(LogFormat::table, threeSlices(), columns(), {}, withDecimals(1)),
            "location X 160.0, Y 150.0: column 2, row 2, node 10\n"
            "slice  name         value  band of the nodes  thickness\n"
            "    0  Top          100.2  [99.5 \u2026 101.0]       20.2\n"
            "    1  Sand, \"wet\"   80.0  [79.0 \u2026 100.5]       29.9\n"
            "    2  Base\xff         50.1  [49.0 \u2026 51.0]\n"
            "\n"
            "location X 0.1, Y -2.0: column 0, row 0, node 0\n"
            "slice  name         value  band of the nodes  thickness\n"
            "    0  Top          100.0  [100.0 \u2026 100.0]      blank\n"
            "    1  Sand, \"wet\"  blank  [blank]              blank\n"
            "    2  Base\xff         40.0  [40.0 \u2026 40.0]\n"
            "\n"
            "location X 999.0, Y 0.0: outside the grid\n");
}

// No trailing point at 0 decimals (a JSON integer), trailing zeros kept at
// 2, null for a blank either way; the section's line and distance too.
TEST(LogDecimals, JsonNumbersStayJsonNumbersAndABlankStaysNull) {
  LogSettings settings = withDecimals(0);
  // At 0 decimals, ties go to the even integer: the along points 0.5, 1.5, 2.25 and -0.25 become
  // 0, 2, 2 and 0, and the distances 12.5 and 13.5 become 12 and 14.
  settings.along = {{0.5, 1.5}, {2.25, -0.25}};
  std::ostringstream out;
  const Project project = threeSlices();
  const auto writer = makeLogWriter(LogFormat::json, out, project, settings);
  // Two locations, each written with a distance, so JSON carries a distance for each.
  writer->begin(2);
  writer->write(NamedSite{{}, 12.5}, columns()[0]);
  writer->write(NamedSite{{}, 13.5}, columns()[1]);
  writer->end();
  const std::string text = out.str();
  for (const char* field :
       {"\"along\": [\n    [\n      0,\n      2\n    ],\n    [\n      2,\n      0\n    ]\n  ]",
        "\"x\": 160,", "\"distance\": 12,", "\"distance\": 14,", "\"value\": 100,",
        "\"value\": 50,", "\"thickness\": 30,", "\"low\": 100,", "\"thickness_low\": -1,",
        "\"depth\": 50\n", "\"value\": null,", "\"low\": null,"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field;
  }
  // With no decimal point the parsed number is a JSON integer.
  EXPECT_TRUE(nlohmann::json::parse(text)["locations"][0]["x"].is_number_integer());

  const std::string two = records(LogFormat::json, threeSlices(), columns(), {}, withDecimals(2));
  for (const char* field : {"\"x\": 0.10,", "\"y\": -2.00,", "\"value\": 50.12,",
                            "\"thickness\": 29.88,", "\"high\": 101.00,",
                            "\"thickness\": null,", "\"depth\": null\n"}) {
    EXPECT_NE(two.find(field), std::string::npos) << field;
  }
  const auto doc = nlohmann::json::parse(two);
  // The trailing zeros are layout only: parsing 29.88 gives back that number.
  EXPECT_EQ(doc["locations"][0]["slices"][1]["thickness"], 29.88);
  EXPECT_TRUE(doc["locations"][1]["slices"][1]["value"].is_null());
}

// A well of a pick and a blank: 1000.125, 200.125 and 124.875 lie halfway
// between two hundredths.
Project twoSlices() {
  Project t;
  t.path = "wells.prj";
  // Unlike threeSlices, no verticalScale is set.
  t.slices = {{"Top", "", {255, 0, 0}, 0}, {"Base\xff", "", {0, 0, 255}, 0}};
  return t;
}

// Both the well's head and its last station's MD, 300.0625, lie on or next to a halfway point at
// two decimals. datum may be absent, which JSON writes as null.
WellPath wellOfTwoRecords(std::optional<double> datum) {
  WellPath well;
  well.name = "W \"1\"";
  well.headX = 1000.125;
  well.headY = 2000.375;
  well.datum = datum;
  Station top, bottom;
  top.md = 0;
  bottom.md = 300.0625;
  well.stations = {top, bottom};
  return well;
}

std::vector<WellRecord> pickAndBlank() {
  // A pick has a place and depths along the well.
  WellRecord pick;
  pick.slice = 0;
  pick.md = 126.3157894736842;
  pick.x = 1002.6315789473684;
  pick.y = 2001.3157894736842;
  pick.z = 100;
  pick.tvd = 124.875;
  // A blank record has only the MD interval it spans.
  WellRecord blank;
  blank.slice = 1;
  blank.status = WellStatus::blank;
  blank.fromMd = 200.125;
  blank.toMd = 250.875;
  return {pick, blank};
}

// wells: each well and its records, in order.
std::string wellRecords(LogFormat format, const std::vector<std::optional<double>>& datums,
                        const std::optional<int>& decimals,
                        const std::vector<std::size_t>& columns = {}) {
  std::ostringstream out;
  const Project project = twoSlices();
  // columns picks well fields by index, and decimals, when absent, keeps the shortest form.
  const auto writer = makeWellLogWriter(format, out, project, columns, decimals);
  writer->begin();
  // One well is written per datum, so an empty datums list writes no wells.
  for (const auto& datum : datums) writer->write(wellOfTwoRecords(datum), pickAndBlank());
  writer->end();
  return out.str();
}

TEST(LogDecimals, WellsWriteMdTvdPlaceAndHeadToTheDecimalsGiven) {
  // At two decimals 2000.375 becomes 2000.38, 124.875 becomes 124.88 and 200.125 becomes 200.12.
  // The blank row leaves every place field empty and fills only md_from and md_to.
  EXPECT_EQ(wellRecords(LogFormat::csv, {25.5}, 2),
            "well,slice,name,md,x,y,z,direction,status,tvd,md_from,md_to\n"
            "\"W \"\"1\"\"\",0,Top,126.32,1002.63,2001.32,100.00,down,ok,124.88,,\n"
            "\"W \"\"1\"\"\",1,Base\xff,,,,,,blank,,200.12,250.88\n");
  EXPECT_EQ(wellRecords(LogFormat::table, {25.5}, 2),
            "well W \"1\": head X 1000.12, Y 2000.38, datum 25.50, 2 stations, MD 0.00 \u2026 "
            "300.06\n"
            "slice  name       md        x        y       z  direction  status\n"
            "    0  Top    126.32  1002.63  2001.32  100.00  down       ok\n"
            "    1  Base\xff" + std::string(47, ' ') + "blank, MD 200.12 \u2026 250.88\n");
  // Indices 3 and 9 of the well header are md and tvd. At 0 decimals 126.3 and 124.875 become 126
  // and 125.
  EXPECT_EQ(wellRecords(LogFormat::table, {25.5}, 0, {3, 9}),
            "          md           tvd\n"
            "         126           125\n"
            "\n");
  // Two wells, the second with no datum, written as null.
  const std::string json = wellRecords(LogFormat::json, {25.5, std::nullopt}, 2);
  for (const char* field :
       {"\"head\": [\n        1000.12,\n        2000.38\n      ],", "\"datum\": 25.50,",
        "\"datum\": null,", "\"md\": 126.32,", "\"z\": 100.00,", "\"tvd\": 124.88,",
        "\"md_from\": 200.12,", "\"md_to\": 250.88\n", "\"md\": null,", "\"tvd\": null,"}) {
    EXPECT_NE(json.find(field), std::string::npos) << field;
  }
  EXPECT_EQ(nlohmann::json::parse(json)["wells"][0]["picks"][0]["md"], 126.32);
}

// Without decimals the wells' JSON is byte for byte a whole document's
// two-space dump, as scripts and diffs have seen it.
TEST(LogDecimals, WellsJsonWithoutDecimalsIsLaidOutAsADumpOfTheWholeDocument) {
  using ordered = nlohmann::ordered_json;
  // The second case, with no datums, writes an empty wells list that must also match a dump.
  for (const auto& datums : std::vector<std::vector<std::optional<double>>>{
           {25.5, std::nullopt}, {}}) {
    SCOPED_TRACE(datums.size());
    const std::string text = wellRecords(LogFormat::json, datums, std::nullopt);
    EXPECT_EQ(ordered::parse(text).dump(2) + "\n", text);
  }
  std::ostringstream out;
  // A project with no slices and a well with no records: picks must still come out as an empty
  // array laid out as a dump writes one.
  const Project none;
  const auto writer = makeWellLogWriter(LogFormat::json, out, none);
  writer->begin();
  writer->write(wellOfTwoRecords(1.0), {});
  writer->end();
  EXPECT_EQ(ordered::parse(out.str()).dump(2) + "\n", out.str());
  EXPECT_NE(out.str().find("\"picks\": []\n    }"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace borehole
