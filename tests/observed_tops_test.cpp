/*
 * Checks readTops, which parses a delimited table of observed tops from text under a label. The
 * result is an ObservedTops that keeps the label and one ObservedTop per record: well, surface,
 * md, and at most one depth together with the column it came from and the line the record starts
 * on. The cases cover column aliases and the depth columns' priority, spreadsheet quoting and line
 * ends, the refusals with their line and message, and readTopsFile on a fixture and on a missing
 * path.
 */
#include "sites/observed_tops.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/expect_refusal.h"

namespace borehole {
namespace {

// Expected form of one top: from is TopDepth::none exactly when depth is empty, and line counts
// every line of the text from 1, comment lines included.
struct Top {
  std::string well, surface;
  std::optional<double> md, depth;
  TopDepth from;
  int line;
};

// The size is asserted first so the loop never indexes past tops.tops; the trace names which top
// failed.
void expectTops(const ObservedTops& tops, const std::vector<Top>& expected) {
  ASSERT_EQ(tops.tops.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("top " + std::to_string(i));
    const ObservedTop& t = tops.tops[i];
    EXPECT_EQ(t.well, expected[i].well);
    EXPECT_EQ(t.surface, expected[i].surface);
    EXPECT_EQ(t.md, expected[i].md);
    EXPECT_EQ(t.depth, expected[i].depth);
    EXPECT_EQ(t.depthFrom, expected[i].from);
    EXPECT_EQ(t.line, expected[i].line);
  }
}

// Lets the tables below write a missing md or depth as none.
constexpr auto none = std::nullopt;

TEST(ObservedTops, ReadsTheColumnsByTheirNamesInAnyCaseAndOrder) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Top> tops;
  };
  const Case cases[] = {
      {"md and tvdss, the header in capitals and out of order",
       "MD,Surface,WELL,TVDSS\n100,Top,A-1,80\n",
       {{"A-1", "Top", 100, 80, TopDepth::tvdss, 2}}},
      // Each alias of the surface's column names it.
      {"horizon", "well,horizon,md\nA,Top,1\n", {{"A", "Top", 1, none, TopDepth::none, 2}}},
      {"top", "well,top,md\nA,Top,1\n", {{"A", "Top", 1, none, TopDepth::none, 2}}},
      {"formation", "well,formation,md\nA,Top,1\n", {{"A", "Top", 1, none, TopDepth::none, 2}}},
      {"name", "well,name,md\nA,Top,1\n", {{"A", "Top", 1, none, TopDepth::none, 2}}},
      {"z, an elevation", "well,surface,z\nA,Top,-80\n",
       {{"A", "Top", none, -80, TopDepth::z, 2}}},
      {"tvd below the datum", "well,surface,tvd\nA,Top,105\n",
       {{"A", "Top", none, 105, TopDepth::tvd, 2}}},
      // tvdss before z before tvd, whatever the header's order.
      {"tvdss over z and tvd", "well,surface,tvd,z,tvdss\nA,Top,1,2,3\n",
       {{"A", "Top", none, 3, TopDepth::tvdss, 2}}},
      {"z over tvd", "well,surface,tvd,z\nA,Top,1,2\n", {{"A", "Top", none, 2, TopDepth::z, 2}}},
      {"a record leaves md or the depth empty",
       "well,surface,md,tvdss\nA,Top,100,\nA,Base,,200\n",
       {{"A", "Top", 100, none, TopDepth::none, 2}, {"A", "Base", none, 200, TopDepth::tvdss, 3}}},
      // As spreadsheets save it: TABs, quotes, CR LF, a comment before the header.
      {"TABs, quotes and CR LF",
       "# picked by hand\r\nwell\tsurface\tmd\r\n\"A, 1\"\t\"Top \"\"sand\"\"\"\t5\r\n",
       {{"A, 1", "Top \"sand\"", 5, none, TopDepth::none, 3}}},
      {"a record over two lines", "well,surface,md\nA,\"Top\nsand\",5\n",
       {{"A", "Top\nsand", 5, none, TopDepth::none, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The label is only carried into the result and into messages; the text is not read from a
    // file here.
    const ObservedTops tops = readTops(c.text, "tops.csv");
    EXPECT_EQ(tops.label, "tops.csv");
    expectTops(tops, c.tops);
  }
}

TEST(ObservedTops, RefusesATableItCannotPlaceATopBy) {
  const RefusalCase cases[] = {
      {"no well column", "surface,md\nTop,1\n", 1, "the header names no column well"},
      {"no surface column", "well,md\nA,1\n", 1,
       "the header names no column surface, horizon, top, formation or name"},
      {"no depth column", "well,surface,x\nA,Top,1\n", 1,
       "the header names no column md, tvdss, z or tvd"},
      {"an empty well", "well,surface,md\n,Top,1\n", 2,
       "expected a well name in column 'well' (field 1), found an empty field"},
      {"an empty surface", "well,surface,md\nA,,1\n", 2,
       "expected a surface name in column 'surface' (field 2), found an empty field"},
      {"neither md nor depth", "well,surface,md,tvdss\nA,Top,,\n", 2,
       "the top of Top in well A gives neither an md nor a depth"},
      {"no header", "", 0,
       "expected a header line naming columns well, surface and md or tvdss, found none"},
      {"no top", "well,surface,md\n", 0, "the file holds no top below its header"},
      {"a column named twice", "well,surface,md,MD\nA,Top,1,2\n", 1,
       "the header names column 'MD' twice: fields 3 and 4"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusal([&] { readTops(c.text, "tops.csv"); }, "tops.csv", c.line, c.message);
  }
}

TEST(ObservedTops, ReadsAFileAndSaysWhyOneCannotBeOpened) {
  // The fixture's surfaces come back as written, "top", "BASE" and "Topp" among them: the reader
  // neither folds case nor matches names, and it keeps the records in file order.
  expectTops(readTopsFile("tops/tops.csv", "tops/tops.csv"),
             {{"OP_1", "Top", 125, none, TopDepth::none, 2},
              {"OP_1", "Base", none, 210, TopDepth::tvdss, 3},
              {"SHORT", "top", 130, none, TopDepth::none, 4},
              {"SHORT", "BASE", 170, none, TopDepth::none, 5},
              {"OP_1", "Topp", 110, none, TopDepth::none, 6},
              {"GHOST", "Top", 100, none, TopDepth::none, 7},
              {"GHOST", "Base", 190, none, TopDepth::none, 8}});
  // A path that cannot be opened raises the same InputError as a refused table.
  EXPECT_THROW(readTopsFile("tops/none.csv", "tops/none.csv"), InputError);
}

}  // namespace
}  // namespace borehole
