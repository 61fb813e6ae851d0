#include "input/locations.h"

#include <gtest/gtest.h>

#include <cstring>

#include "expect_refusal.h"

namespace borehole {
namespace {

TEST(Locations, ReadsXAndYWrittenEitherWay) {
  struct Case {
    const char* text;
    bool valid;
    double x, y;
  };
  const Case cases[] = {
      {"160,150", true, 160, 150},
      {"160 150", true, 160, 150},
      {" -1.5e2 ,\t2.25 ", true, -150, 2.25},
      {"1\t2", true, 1, 2},
      {"1", false, 0, 0},
      {"1,", false, 0, 0},
      {"1-2", false, 0, 0},
      {"1,2,3", false, 0, 0},
      {"1,2 m", false, 0, 0},
      {"east,2", false, 0, 0},
      {"1e400,2", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto at = parseLocation(c.text, c.text + std::strlen(c.text));
    ASSERT_EQ(at.has_value(), c.valid);
    if (at) {
      EXPECT_EQ(at->x, c.x);
      EXPECT_EQ(at->y, c.y);
    }
  }
}

TEST(Locations, AListSkipsBlankAndCommentLines) {
  const auto list = parseLocationList("# wells\n1,2\n\n  \n3 4\r\n#5,6\n7,8", "wells.txt");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].at.x, 1);
  EXPECT_EQ(list[0].line, 2);
  EXPECT_EQ(list[1].at.y, 4);
  EXPECT_EQ(list[1].line, 5);
  EXPECT_EQ(list[2].at.x, 7);
  EXPECT_EQ(list[2].line, 7);
}

TEST(Locations, AListRefusesALineThatIsNoLocation) {
  expectRefusal([] { parseLocationList("1,2\nwell A\n", "wells.txt"); }, "wells.txt", 2,
                "expected a location as 'X,Y' or 'X Y', found 'well A'");
}

}  // namespace
}  // namespace borehole
