#include "render/log_format.h"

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

std::vector<LocationColumn> columns() {
  return {
      {{160, 150}, Cell{2, 2, 10}, {100.25, 80, 50.125}},
      {{0.1, -2}, Cell{0, 0, 0}, {100, 1.70141e38, 40}},
      {{999, 0}, std::nullopt, {}},
  };
}

TEST(LogFormat, CsvHasARowPerSlicePerLocationInShortestForm) {
  std::ostringstream out;
  writeCsv(out, threeSlices(), columns());
  EXPECT_EQ(out.str(),
            "x,y,column,row,node,slice,name,value,thickness,status\n"
            "160,150,2,2,10,0,Top,100.25,20.25,ok\n"
            "160,150,2,2,10,1,\"Sand, \"\"wet\"\"\",80,29.875,ok\n"
            "160,150,2,2,10,2,Base\xff,50.125,,ok\n"
            "0.1,-2,0,0,0,0,Top,100,,ok\n"
            "0.1,-2,0,0,0,1,\"Sand, \"\"wet\"\"\",,,blank\n"
            "0.1,-2,0,0,0,2,Base\xff,40,,ok\n"
            "999,0,,,,0,Top,,,outside\n"
            "999,0,,,,1,\"Sand, \"\"wet\"\"\",,,outside\n"
            "999,0,,,,2,Base\xff,,,outside\n");
}

TEST(LogFormat, TableShowsAHeadingAndARowPerSlice) {
  std::ostringstream out;
  writeTable(out, threeSlices(), columns());
  EXPECT_EQ(out.str(),
            "location X 160, Y 150: column 2, row 2, node 10\n"
            "slice  name          value  thickness\n"
            "    0  Top          100.25      20.25\n"
            "    1  Sand, \"wet\"   80.00      29.88\n"
            "    2  Base\xff         50.12\n"
            "\n"
            "location X 0.1, Y -2: column 0, row 0, node 0\n"
            "slice  name          value  thickness\n"
            "    0  Top          100.00      blank\n"
            "    1  Sand, \"wet\"   blank      blank\n"
            "    2  Base\xff         40.00\n"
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

  const auto& blank = locations[1]["slices"];
  EXPECT_TRUE(blank[0]["thickness"].is_null());
  EXPECT_TRUE(blank[1]["value"].is_null());
  EXPECT_EQ(blank[1]["status"], "blank");
  EXPECT_EQ(blank[2]["value"], 40.0);

  const auto& outside = locations[2];
  EXPECT_EQ(outside["status"], "outside");
  EXPECT_TRUE(outside["column"].is_null());
  EXPECT_TRUE(outside["node"].is_null());
  EXPECT_EQ(outside["slices"].size(), 3u);
  EXPECT_EQ(outside["slices"][0]["status"], "outside");
  EXPECT_TRUE(outside["slices"][0]["value"].is_null());
}

}  // namespace
}  // namespace borehole
