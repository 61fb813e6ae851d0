#include "frame/label_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace borehole {
namespace {

// A room of 0...200 by 0...100 and, in it, one box kept free; each case
// places one label wanted beside a mark at x 50 and says where it lands.
// A label of "MD" is 12 * (1.0 + 0.8) = 21.6 wide and 14.04 + 4.88 high:
// from 12.16 above its baseline to 3.88 below, with a pixel each side.
TEST(LabelLayout, ALabelMovesUpThenDownThenToTheOtherSideAndElseIsLeftOut) {
  struct Case {
    const char* what;
    Box blocked;
    double wantedY;
    bool placed;
    double y;
    Anchor anchor;
  };
  const Box none{-10, -10, -9, -9};
  const Case cases[] = {
      {"free: as wanted", none, 50, true, 50, Anchor::start},
      {"blocked where wanted: a step up", {50, 45, 90, 55}, 50, true, 33, Anchor::start},
      {"blocked there and a step up: a step down", {50, 30, 90, 50}, 50, true, 67, Anchor::start},
      {"the room's top edge counts as blocked", none, 10, true, 27, Anchor::start},
      {"a whole column blocked: the other side", {50, 0, 90, 100}, 50, true, 50, Anchor::end},
      {"the room full: left out", {0, 0, 200, 100}, 50, false, 0, Anchor::start},
  };
  const Box room{0, 0, 200, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LabelLayout layout;
    layout.block(c.blocked);
    const auto placed = layout.place({56, c.wantedY, "MD", Anchor::start}, 50, kLabelStep, room);
    ASSERT_EQ(placed.has_value(), c.placed);
    if (!placed) continue;
    EXPECT_DOUBLE_EQ(placed->y, c.y);
    EXPECT_EQ(placed->anchor, c.anchor);
    EXPECT_DOUBLE_EQ(placed->x, c.anchor == Anchor::start ? 56 : 44);
    EXPECT_FALSE(overlaps(textBox(*placed), c.blocked));
  }
}

// Many labels wanted at one spot: each lands where none overlaps another.
TEST(LabelLayout, CrowdedLabelsNeverOverlap) {
  LabelLayout layout;
  const Box room{0, 0, 300, 400};
  std::vector<Box> boxes;
  for (int i = 0; i < 20; ++i) {
    const auto placed =
        layout.place({106, 200, "Reservoir MD " + std::to_string(1000 + i), Anchor::start}, 100, kLabelStep, room);
    ASSERT_TRUE(placed) << i;
    boxes.push_back(textBox(*placed));
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      EXPECT_FALSE(overlaps(boxes[i], boxes[j])) << i << " and " << j;
    }
  }
}

// An upright text's box: turned a quarter left about its anchor point.
TEST(LabelLayout, AnUprightTextsBoxRunsUpThePage) {
  const Box flat = textBox({100, 50, "MD", Anchor::start});
  const Box up = textBox({100, 50, "MD", Anchor::start, true});
  EXPECT_DOUBLE_EQ(flat.right - flat.left, up.bottom - up.top);
  EXPECT_DOUBLE_EQ(flat.bottom - flat.top, up.right - up.left);
  EXPECT_DOUBLE_EQ(up.bottom, 51);  // from a pixel below its start upward
  EXPECT_DOUBLE_EQ(up.right, 100 + 0.24 * 12 + 1);
}

}  // namespace
}  // namespace borehole
