// The value section read by two threads gives what one thread would.
#include "support/grid_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/get_grid.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

TEST(GridValues, ALargeGridReadInParallelHasEveryValueInOrder) {
  // 1000 x 1000 values of about 10 bytes: a file read by two threads and a
  // value section split in two. Fields without numbers and runs of
  // separators are spread over it, the middle included.
  const int cols = 1000, rows = 1000;
  std::string text = "DSAA\n1000 1000\n0 999\n0 999\n0 1\n";
  std::vector<double> expected;
  for (int k = 0; k < cols * rows; ++k) {
    if (k % 99991 == 7) {
      text += "n/a";
      expected.push_back(0.0);
    } else {
      text += std::to_string(k) + ".5";
      expected.push_back(k + 0.5);
    }
    text += (k % 10 == 9) ? "\n" : (k % 777 == 0 ? " ,, " : " ");
  }
  ASSERT_GT(text.size(), std::size_t{8} << 20);
  TempFile file(text, ".grd");
  getGRID grid;
  grid.setFile(file.c_str());
  grid.getPointsFromFile();
  grid.analyze_file_content();
  ASSERT_EQ(grid.getNumberPoints(), cols * rows);
  for (int k = 0; k < cols * rows; ++k) {
    if (grid.getValue(k) != expected[static_cast<std::size_t>(k)]) {
      FAIL() << "node " << k << ": " << grid.getValue(k) << ", expected "
             << expected[static_cast<std::size_t>(k)];
    }
  }
}

TEST(GridValues, AnUnevenSplitStillReadsEveryField) {
  // Long fields fill the first half of the bytes and short ones the second,
  // so the second half holds far more fields than its place.
  std::string text;
  std::vector<double> expected;
  while (text.size() < (std::size_t{3} << 20)) {
    text += "1" + std::string(200, 'x') + " ";
    expected.push_back(1);
  }
  while (text.size() < (std::size_t{6} << 20)) {
    text += "2,";
    expected.push_back(2);
  }
  const std::size_t wanted = expected.size() + 5;
  std::vector<double> out(valueRoom(wanted), -1.0);
  const std::size_t n = readValues(text.data(), text.data() + text.size(),
                                   out.data(), wanted, out.size());
  ASSERT_EQ(n, expected.size());
  out.resize(n);
  EXPECT_EQ(out, expected);

  // Asked for fewer, it stops at that many.
  const std::size_t few = expected.size() - 3;
  out.resize(valueRoom(few));
  EXPECT_EQ(readValues(text.data(), text.data() + text.size(), out.data(), few, out.size()), few);
  EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 5), std::vector<double>(5, 1.0));
  EXPECT_EQ(countValues(text.data(), text.data() + text.size(), few), few);
  EXPECT_EQ(countValues(text.data(), text.data() + text.size(), expected.size() + 9),
            expected.size());
}

TEST(GridValues, ADenseFirstHalfStillReadsEveryField) {
  // The other way round: the first half holds more fields than its place.
  std::string text;
  std::vector<double> expected;
  while (text.size() < (std::size_t{3} << 20)) {
    text += "2,";
    expected.push_back(2);
  }
  while (text.size() < (std::size_t{6} << 20)) {
    text += "1" + std::string(200, 'x') + " ";
    expected.push_back(1);
  }
  std::vector<double> out(valueRoom(expected.size()), -1.0);
  const std::size_t n = readValues(text.data(), text.data() + text.size(),
                                   out.data(), expected.size(), out.size());
  ASSERT_EQ(n, expected.size());
  out.resize(n);
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace borehole
