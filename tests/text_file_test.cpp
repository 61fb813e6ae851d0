/*
 * Tests takeText and readText. takeText copies text into a TextBuffer, dropping the CR of each CR
 * LF, and stops at the first tab, reporting that cut and its line in a TextInfo. readText reads a
 * path into a string up to a byte limit. Past that limit it refuses through expectRefusal: a
 * regular file with its exact size, and a pipe or endless device once the byte past the limit has
 * come.
 */
#include "core/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/expect_refusal.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// Runs takeText over the whole string and returns what the buffer kept, so the cases can compare
// plain strings.
std::string taken(const std::string& text) {
  TextBuffer buffer;
  takeText(text.data(), text.size(), buffer);
  return std::string(buffer.data(), buffer.size());
}

TEST(TextFile, DropsTheCrOfEachCrLfAndKeepsALoneCr) {
  struct Case {
    const char* what;
    std::string text, kept;
  };
  const Case cases[] = {
      {"CR LF", "1\r\n2\r\n", "1\n2\n"},
      // Regression: every CR was dropped, and a CR-only file read as one line.
      {"a lone CR", "1\r2\r", "1\r2\r"},
      {"CR CR LF", "1\r\r\n2", "1\r\n2"},
      {"LF CR", "1\n\r2", "1\n\r2"},
      {"a CR at the very end", "1\r", "1\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(taken(c.text), c.kept);
  }
}

TEST(TextFile, EndsAtTheFirstTabAndNamesItsLine) {
  TextBuffer buffer;
  // The tab is on the third line ("4\t5"), so tabLine is 3. The kept text stops just before the
  // tab, with the CRs of the first two lines dropped.
  const std::string text = "1\r\n2 3\r\n4\t5\n\t6";
  const TextInfo info = takeText(text.data(), text.size(), buffer);
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), "1\n2 3\n4");
  EXPECT_TRUE(info.cutAtTab);
  EXPECT_EQ(info.tabLine, 3);
}

// A file of exactly the limit is read; one byte more is refused, a regular
// file by its size, unread, and a pipe once the byte beyond has come.
TEST(TextFile, RefusesMoreThanTheLimitWithTheRealByteCount) {
  constexpr std::size_t kLimit = 1000;
  const std::string atLimit(kLimit, 'x');
  {
    TempFile file(atLimit);
    std::string text;
    readText(file.c_str(), text, kLimit);
    EXPECT_EQ(text.size(), kLimit);
  }
  {
    // With 1001 bytes, the regular file is refused by its size, and the message gives the real
    // count.
    TempFile file(atLimit + "y");
    std::string text;
    expectRefusal([&] { readText(file.c_str(), text, kLimit); },
                  file.path(), 0, "the file holds 1001 bytes, more than the 1000 bytes allowed");
  }
  // A pipe has no size to check. 1000 bytes are read whole, while 1001 and 3000 are refused
  // without a count.
  for (const std::size_t bytes : {kLimit, kLimit + 1, 3 * kLimit}) {
    SCOPED_TRACE(bytes);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string written(bytes, 'x');
    // The text is written and the write end closed before reading, so readText meets end of file
    // right after the last byte.
    ASSERT_EQ(::write(ends[1], written.data(), bytes), static_cast<ssize_t>(bytes));
    ::close(ends[1]);
    // /dev/fd/N names the pipe's read end as a path that readText can open.
    const std::string path = "/dev/fd/" + std::to_string(ends[0]);
    std::string text;
    if (bytes == kLimit) {
      readText(path.c_str(), text, kLimit);
      EXPECT_EQ(text, written);
    } else {
      expectRefusal([&] { readText(path.c_str(), text, kLimit); }, path,
                    0, "the file holds more than the 1000 bytes allowed: reading stopped there");
    }
    ::close(ends[0]);
  }
}

TEST(TextFile, RefusesAnEndlessDeviceAtTheLimit) {
  std::string text;
  // /dev/zero never ends, so only the limit stops the read. Here 1 << 20 is 1048576 bytes, which
  // the message shows as 1 MiB.
  expectRefusal([&] { readText("/dev/zero", text, std::size_t{1} << 20); },
                "/dev/zero", 0,
                "the file holds more than the 1 MiB (1048576 bytes) allowed: reading "
                "stopped there");
}

}  // namespace
}  // namespace borehole
