#include "render/log_format.h"

#include "column_of.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

namespace borehole {
namespace {

// Three slices; names that need quoting in CSV and one that is not UTF-8.
SliceTable threeSlices() {
  SliceTable t;
  t.projectPath = "demo.prj";
  t.numberLayers = t.numLayers = 3;
  t.slName = {"Top", "Sand, \"wet\"", "Base\xff"};
  t.colourWritten = {{{255, 0, 0}}, {{0, 300, -1}}, {{1, 2, 3}}};
  t.red = t.green = t.blue = {0, 0, 0};
  t.prjParams[2] = 100;
  return t;
}

// A location with its four nodes' values, one with a blanked value, one
// outside. The first's second slice lies above its first at one node, so
// its thickness band reaches below 0.
std::vector<LocationColumn> columns() {
  const Corners corners{{10, 11, 14, 15}, 0, 0};
  return {
      columnOf({160, 150}, Cell{2, 2, 10}, {100.25, 80, 50.125}, corners,
               {{100.25, 101, 99.5, 100}, {80, 79, 100.5, 81}, {50.125, 50, 51, 49}}),
      columnOf({0.1, -2}, Cell{0, 0, 0}, {100, 1.70141e38, 40}, corners,
               {{100, 100, 100, 100}, {1.70141e38, 5, 5, 5}, {40, 40, 40, 40}}),
      outsideColumn({999, 0}, 3),
  };
}

TEST(LogFormat, CsvHasARowPerSlicePerLocationInShortestForm) {
  std::ostringstream out;
  writeCsv(out, threeSlices(), columns());
  EXPECT_EQ(out.str(),
            "x,y,column,row,node,slice,name,value,thickness,status,low,high,"
            "thickness_low,thickness_high\n"
            "160,150,2,2,10,0,Top,100.25,20.25,ok,99.5,101,-1,22\n"
            "160,150,2,2,10,1,\"Sand, \"\"wet\"\"\",80,29.875,ok,79,100.5,29,49.5\n"
            "160,150,2,2,10,2,Base\xff,50.125,,ok,49,51,,\n"
            "0.1,-2,0,0,0,0,Top,100,,ok,100,100,,\n"
            "0.1,-2,0,0,0,1,\"Sand, \"\"wet\"\"\",,,blank,,,,\n"
            "0.1,-2,0,0,0,2,Base\xff,40,,ok,40,40,,\n"
            "999,0,,,,0,Top,,,outside,,,,\n"
            "999,0,,,,1,\"Sand, \"\"wet\"\"\",,,outside,,,,\n"
            "999,0,,,,2,Base\xff,,,outside,,,,\n");
}

TEST(LogFormat, TableShowsAHeadingAndARowPerSlice) {
  std::ostringstream out;
  writeTable(out, threeSlices(), columns());
  EXPECT_EQ(out.str(),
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
  std::ostringstream out;
  writeJson(out, threeSlices(), columns());
  const auto doc = nlohmann::json::parse(out.str());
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
  EXPECT_EQ(outside["slices"].size(), 3u);
  EXPECT_EQ(outside["slices"][0]["status"], "outside");
  EXPECT_TRUE(outside["slices"][0]["value"].is_null());
}

TEST(LogFormat, ACrossingIsTheSlicesStatusAndMarksItsRow) {
  SliceTable t = threeSlices();
  const std::vector<LocationColumn> crossing = {
      columnOf({1, 2}, Cell{0, 0, 0}, {10, 30, 5}, Corners{{0, 0, 0, 0}, 0, 0},
               {{10, 10, 10, 10}, {30, 30, 30, 30}, {5, 5, 5, 5}})};
  std::ostringstream csv, table;
  writeCsv(csv, t, crossing);
  writeTable(table, t, crossing);
  EXPECT_NE(csv.str().find("\n1,2,0,0,0,0,Top,10,-20,crossing,10,10,-20,-20\n"), std::string::npos)
      << csv.str();
  EXPECT_NE(csv.str().find(",30,25,ok,"), std::string::npos);
  EXPECT_NE(table.str().find("-20.00  crossing: slice 1 lies above\n"), std::string::npos)
      << table.str();
}

}  // namespace
}  // namespace borehole
