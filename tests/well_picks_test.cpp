#include "model/wells/well_picks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/wells/well_depth_hint.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

std::vector<WellRecord> recordsOf(const Project& project, const std::vector<WellPath>& wells,
                                  std::size_t well, Method method = Method::bilinear) {
  ReadBuffers buffers;
  const Borehole borehole = readWellGrids(project, wells, method, buffers);
  return wellRecords(borehole, wells[well], ValueSense::depth);
}

// wells/flat.prj: depths 100 and 200 everywhere; OP_1's stations (MD,
// TVDSS) run (0, -25), (100, 75), (200, 170), (300, 260.5), X 1000, 1000,
// 1010, 1030 and Y 2000, 2000, 2005, 2015.
TEST(WellPicks, TheThreeLayoutsOfOneWellGiveThePicksWorkedByHand) {
  const Project project = loadProject("wells/flat.prj");
  // TVDSS 100 lies 25/95 of the way from MD 100 to 200; 200 lies 30/90.5
  // of the way from MD 200 to 300.
  const double top = 100 + 100 * 25.0 / 95, base = 200 + 100 * 30.0 / 90.5;
  for (const char* file : {"wells/op_1.w", "wells/op_1.dev", "wells/op_1.csv"}) {
    SCOPED_TRACE(file);
    const std::vector<WellPath> wells = readWellFile(file, file);
    const std::vector<WellRecord> records = recordsOf(project, wells, 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].slice, 0);
    EXPECT_EQ(records[0].status, WellStatus::ok);
    EXPECT_NEAR(records[0].md, top, 1e-9);
    EXPECT_NEAR(records[0].x, 1000 + 10 * 25.0 / 95, 1e-9);
    EXPECT_NEAR(records[0].y, 2000 + 5 * 25.0 / 95, 1e-9);
    EXPECT_EQ(records[0].z, 100);
    EXPECT_TRUE(records[0].down);
    ASSERT_TRUE(records[0].tvd);
    EXPECT_NEAR(*records[0].tvd, 125, 1e-9);
    EXPECT_EQ(records[1].slice, 1);
    EXPECT_NEAR(records[1].md, base, 1e-9);
    EXPECT_NEAR(records[1].x, 1010 + 20 * 30.0 / 90.5, 1e-9);
  }
}

// A vertical well meets each surface at the value the column reads at its
// head, MD from its first station at 25 m above sea level.
TEST(WellPicks, AVerticalWellMeetsEachSurfaceAtTheColumnOfItsHead) {
  const Project project = loadProject("depth.prj");
  TempFile file("1.0\nVertical\nV 70 130 25\n0\n70 130 -25\n70 130 2000\n", ".w");
  const std::vector<WellPath> wells = readWellFile(file.path().c_str(), "v.w");
  const std::vector<WellRecord> records = recordsOf(project, wells, 0);
  const LocationColumn column =
      readBorehole(project, {{70, 130}}, Method::bilinear).columnAt({70, 130});
  ASSERT_EQ(records.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(records[k].slice, static_cast<int>(k));
    EXPECT_NEAR(records[k].z, column.slices[k].value, 1e-9);
    EXPECT_NEAR(records[k].md, column.slices[k].value + 25, 1e-9);
    EXPECT_EQ(records[k].x, 70);
  }
}

// Slices the path never crosses say why, after the picks; a well whose
// path lies beside the grid is outside it.
TEST(WellPicks, ASliceWithoutAPickSaysWhyAfterThePicks) {
  const Project project = loadProject("wells/flat.prj");
  const struct {
    const char* what;
    std::string well;
    std::vector<WellStatus> statuses;
  } cases[] = {
      {"ends between the surfaces", "1.0\nW\nA 1000 2000 0\n0\n1000 2000 0\n1000 2000 150\n",
       {WellStatus::ok, WellStatus::above}},
      {"stays above both", "1.0\nW\nA 1000 2000 0\n0\n1000 2000 0\n1000 2000 50\n",
       {WellStatus::above, WellStatus::above}},
      {"beside the grid", "1.0\nW\nA 5000 2000 0\n0\n5000 2000 0\n5000 2000 500\n",
       {WellStatus::outside, WellStatus::outside}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.well, ".w");
    const std::vector<WellPath> wells = readWellFile(file.path().c_str(), "a.w");
    std::vector<WellStatus> statuses;
    for (const WellRecord& r : recordsOf(project, wells, 0)) statuses.push_back(r.status);
    EXPECT_EQ(statuses, c.statuses);
  }
}

// The grids are read once for every well, each at the nodes its own trace
// needs: a second well elsewhere changes none of the first one's picks.
TEST(WellPicks, EveryWellIsPickedFromOneReadingOfTheGrids) {
  const Project project = loadProject("depth.prj");
  TempFile one("1.0\nW\nA 30 40 0\n0\n30 40 -10\n180 170 2000\n", ".w");
  TempFile two("1.0\nW\nB 150 20 0\n0\n150 20 -10\n20 190 2000\n", ".w");
  std::vector<WellPath> alone = readWellFile(one.path().c_str(), "one.w");
  std::vector<WellPath> both = alone;
  for (WellPath& w : readWellFile(two.path().c_str(), "two.w")) both.push_back(std::move(w));
  for (const Method method : {Method::cell, Method::bilinear}) {
    const std::vector<WellRecord> a = recordsOf(project, alone, 0, method);
    const std::vector<WellRecord> b = recordsOf(project, both, 0, method);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].status, WellStatus::ok);
      EXPECT_EQ(a[i].md, b[i].md);
      EXPECT_EQ(a[i].z, b[i].z);
    }
  }
}

// A slice at a time, the wells held in memory or read again for each
// slice, gives each well the records of a reading of every slice at once.
TEST(WellPicks, ASliceAtATimeGivesTheRecordsOfEverySliceAtOnce) {
  const Project project = loadProject("depth.prj");
  TempFile one("1.0\nW\nA 30 40 0\n0\n30 40 -10\n180 170 2000\n", ".w");
  TempFile two("1.0\nW\nB 150 20 0\n0\n150 20 -10\n20 190 1700\n900 900 1800\n", ".w");
  std::vector<WellPath> wells = readWellFile(one.path().c_str(), "one.w");
  for (WellPath& w : readWellFile(two.path().c_str(), "two.w")) wells.push_back(std::move(w));
  for (const Method method : {Method::cell, Method::bilinear}) {
    ReadBuffers buffers;
    const Borehole whole = readWellGrids(project, wells, method, buffers);
    for (const std::size_t held : {kHeldStations, std::size_t{0}}) {
      SCOPED_TRACE(held);
      int passes = 0;
      const EachWell eachWell = [&](const WellVisitor& visit) {
        ++passes;
        for (const WellPath& well : wells) visit(well);
      };
      std::vector<InputWarning> warnings;
      std::size_t i = 0;
      pickWells(project, eachWell, method, ValueSense::depth, buffers, warnings,
                [&](const WellPath& well, const std::vector<WellRecord>& records) {
                  const std::vector<WellRecord> expected =
                      wellRecords(whole, wells[i++], ValueSense::depth);
                  EXPECT_EQ(well.name, wells[i - 1].name);
                  ASSERT_EQ(records.size(), expected.size());
                  for (std::size_t r = 0; r < records.size(); ++r) {
                    EXPECT_EQ(records[r].slice, expected[r].slice);
                    EXPECT_EQ(records[r].status, expected[r].status);
                    EXPECT_EQ(records[r].md, expected[r].md);
                    EXPECT_EQ(records[r].z, expected[r].z);
                  }
                },
                held);
      EXPECT_EQ(i, wells.size());
      // Held: one reading of the files. Read again: once to count, once
      // for the nodes of the one lattice, once a slice, once to hand on.
      EXPECT_EQ(passes, held > 0 ? 1 : 1 + 1 + 3 + 1);
    }
  }
}

// Without the sort, a slice with no pick that stands above a deeper slice's
// pick came out ahead of it: Top lies above the whole path, Base is crossed
// at MD 50.
TEST(WellPicks, RecordsComeInMdOrderWhateverTheSlicesOrder) {
  const TempFile prj("2\n1 wells/flat_200.grd Top (1,2,3)\n2 wells/flat_100.grd Base (4,5,6)\n"
                     "1000\n2000\n1\n",
                     ".prj");
  const Project project = loadProject(prj.c_str());
  const std::vector<WellPath> wells =
      readWells("1.0\nW\nA 1000 2000 0\n0\n1000 2000 -150\n1000 2000 -50\n", "a.w");
  for (const std::size_t held : {kHeldStations, std::size_t{0}}) {
    SCOPED_TRACE(held);
    ReadBuffers buffers;
    std::vector<InputWarning> warnings;
    std::vector<int> slices;
    pickWells(
        project, [&](const WellVisitor& visit) { visit(wells[0]); }, Method::bilinear,
        ValueSense::elevation, buffers, warnings,
        [&](const WellPath&, const std::vector<WellRecord>& records) {
          for (const WellRecord& r : records) slices.push_back(r.slice);
          ASSERT_EQ(records.size(), 2u);
          EXPECT_NEAR(records[0].md, 50, 1e-9);
          EXPECT_EQ(records[1].status, WellStatus::below);
        },
        held);
    EXPECT_EQ(slices, (std::vector<int>{1, 0}));
  }
}

// depth.prj: a vertical well at (70, 130) passes over the cell of the
// nodes (0, 100), (100, 100), (0, 200) and (100, 200), which bilinear reads:
// Top's 1505, 1512, 1510, 1518 have the median (1510 + 1512) / 2, Middle's
// 1548, 1555, 1550, 1560 (1550 + 1555) / 2, Base's 1645, 1658, 1652, 1662
// (1652 + 1658) / 2.
TEST(WellPicks, GiveEachSlicesLevelOverTheNodesTheWellsPass) {
  const Project project = loadProject("depth.prj");
  const std::vector<WellPath> wells =
      readWells("1.0\nVertical\nV 70 130 25\n0\n70 130 -25\n70 130 2000\n", "v.w");
  const std::vector<std::optional<double>> expected = {1511, 1552.5, 1655};
  for (const std::size_t held : {kHeldStations, std::size_t{0}}) {
    SCOPED_TRACE(held);
    ReadBuffers buffers;
    std::vector<InputWarning> warnings;
    const std::vector<std::optional<double>> levels = pickWells(
        project, [&](const WellVisitor& visit) { visit(wells[0]); }, Method::bilinear,
        ValueSense::elevation, buffers, warnings,
        [](const WellPath&, const std::vector<WellRecord>&) {}, held);
    EXPECT_EQ(levels, expected);
  }
  ReadBuffers buffers;
  EXPECT_EQ(sliceLevels(readWellGrids(project, wells, Method::bilinear, buffers)), expected);
}

// Wells read again for each slice that were not those of the first reading
// once ran past the records kept for them.
TEST(WellPicks, RefusesWellsThatChangeBetweenReadings) {
  const Project project = loadProject("wells/flat.prj");
  const std::vector<WellPath> wells = {
      readWells("1.0\nW\nA 1000 2000 0\n0\n1000 2000 0\n1000 2000 150\n", "a.w")[0],
      readWells("1.0\nW\nB 1000 2000 0\n0\n1000 2000 0\n1000 2000 250\n", "b.w")[0]};
  int passes = 0;
  const EachWell growing = [&](const WellVisitor& visit) {
    visit(wells[0]);
    if (++passes > 1) visit(wells[1]);
  };
  ReadBuffers buffers;
  std::vector<InputWarning> warnings;
  int handed = 0;
  try {
    pickWells(project, growing, Method::bilinear, ValueSense::depth, buffers, warnings,
              [&](const WellPath&, const std::vector<WellRecord>&) { ++handed; }, 0);
    FAIL() << "no refusal";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "b.w");
    EXPECT_EQ(e.message(),
              "the file changed while it was read (well B is new): give it once it is written "
              "in full");
  }
  EXPECT_EQ(handed, 0);
}

}  // namespace
}  // namespace borehole
