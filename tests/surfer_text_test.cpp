// The streaming reader of text grids against the whole-text reader: the same
// values and refusals however the file is cut into chunks, by one thread or
// two, from a file or a pipe; and the refusals of endless or absurd input.
#include "grid/surfer_text/surfer_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/expect_refusal.h"
#include "support/endless_fifo.h"
#include "support/format_fixtures.h"
#include "support/get_grid.h"
#include "grid/surfer_text/fields.h"
#include "grid/surfer_text/header.h"
#include "grid/too_few_values.h"
#include "support/grid_values.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// What the generator knows of each field it wrote before the text's end.
struct Field {
  bool number;
  int64_t offset;
  int line;
};

struct GridText {
  std::string text;
  int32_t columns = 0, rows = 0;
  std::size_t headerBytes = 0;
  std::vector<Field> fields;
};

// Percentages of how often each kind of text turns up.
struct Mix {
  const char* what;
  int runs = 0;        // a separator is a run of several
  int crlf = 0;        // a line end is CR LF
  int loneCr = 0;      // a field holds a lone CR, or is one
  int words = 0;       // a field holds no number
  int longDigits = 0;  // a field of 300 digits
  int tab = 0;         // a text holds a TAB among its values
  int missing = 0;     // at most this many values fewer than the header's
  int extra = 0;       // at most this many more
  int headerSlack = 0; // a header line has blank lines before it, spaces, words after
};

class Generator {
public:
  Generator(const Mix& mix, uint32_t seed) : mix_(mix), rng_(seed) {}

  GridText make() {
    GridText g;
    g.columns = 1 + pick(6);
    g.rows = 1 + pick(5);
    out_ = &g.text;
    g.text = "DSAA" + lineEnd();
    headerLine(std::to_string(g.columns) + " " + std::to_string(g.rows));
    for (const char* line : {"0 50", "-10 30.5", "1 9"}) headerLine(line);
    g.headerBytes = g.text.size();
    const int count = std::max(0, g.columns * g.rows - pick(mix_.missing + 1) + pick(mix_.extra + 1));
    // The text ends at a TAB: where a field would start, or inside one.
    const int tabAt = chance(mix_.tab) ? pick(count + 1) : -1;
    const bool tabInField = chance(50);
    for (int k = 0; k < count; ++k) {
      if (k > 0 || chance(30)) separator();
      if (k == tabAt && !tabInField) break;
      field(g, k == tabAt);
      if (k == tabAt) break;
    }
    if (tabAt < 0 && chance(50)) separator();
    if (tabAt >= 0) g.text += "\t" + std::to_string(pick(100)) + " 7,8\n9";
    return g;
  }

private:
  std::string lineEnd() { return chance(mix_.crlf) ? "\r\n" : "\n"; }

  void headerLine(const std::string& numbers) {
    while (chance(mix_.headerSlack)) *out_ += std::string(static_cast<std::size_t>(pick(3)), ' ') + lineEnd();
    if (chance(mix_.headerSlack)) *out_ += "  ";
    *out_ += numbers;
    if (chance(mix_.headerSlack)) *out_ += " metres";
    *out_ += lineEnd();
  }

  int pick(int n) { return n > 0 ? static_cast<int>(rng_() % static_cast<uint32_t>(n)) : 0; }
  bool chance(int percent) { return pick(100) < percent; }

  void separator() {
    const char* kinds[] = {" ", ",", "\n"};
    const int n = chance(mix_.runs) ? 2 + pick(4) : 1;
    for (int k = 0; k < n; ++k) {
      std::string s = kinds[pick(3)];
      if (s == "\n" && chance(mix_.crlf)) s = "\r\n";
      // A CR that ends a field must not meet an LF, or it would separate:
      // CR CR LF is that field's CR, then a line end.
      if (s[0] == '\n' && !out_->empty() && out_->back() == '\r') s = "\r\n";
      *out_ += s;
    }
  }

  // A field; cut by a TAB when tab is set: after some of its digits when it
  // starts with one (still a number), else right after it.
  void field(GridText& g, bool tab) {
    const int64_t offset = static_cast<int64_t>(out_->size());
    const int line = 1 + static_cast<int>(std::count(out_->begin(), out_->end(), '\n'));
    bool number = true;
    std::string text;
    if (chance(mix_.words)) {
      const char* words[] = {"nan", "inf", "word", "-", ".", "+-1", "\v"};
      text = words[pick(7)];
      number = false;
    } else if (chance(mix_.longDigits)) {
      // Its rounding is decided only by the last of its digits.
      text = "1" + std::string(150, '0') + std::string(149, '7') + "e-280";
    } else {
      const char* forms[] = {"%d", "-%d.25", "%d.5e-3", "%dm", "0.%07d", "+%d"};
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, forms[pick(6)], pick(100000));
      text = buffer;
    }
    if (chance(mix_.loneCr)) {
      switch (pick(3)) {
        case 0: text += "\r"; break;                 // a number, then a CR
        case 1: text = "\r"; number = false; break;  // a field of one CR
        default: text = "\r" + text; break;        // the number rule skips a leading CR
      }
    }
    if (tab && text[0] >= '0' && text[0] <= '9') {
      text = text.substr(0, 1 + static_cast<std::size_t>(pick(static_cast<int>(text.size()))));
    }
    *out_ += text;
    g.fields.push_back({number, offset, line});
  }

  Mix mix_;
  std::mt19937 rng_;
  std::string* out_ = nullptr;
};

// What the whole-text reader makes of a file.
struct Whole {
  bool refused = false;
  std::string file, message;
  int line = 0;
  std::vector<double> values;
};

Whole readWhole(const TempFile& file) {
  Whole whole;
  getGRID grid;
  grid.setFile(file.c_str());
  try {
    grid.getPointsFromFile();
    grid.analyze_file_content();
    for (int k = 0; k < grid.getNumberPoints(); ++k) whole.values.push_back(grid.getValue(k));
  } catch (const InputError& e) {
    whole = {true, e.file(), e.message(), e.line(), {}};
  }
  return whole;
}

std::vector<int32_t> nodesFor(int choice, int32_t count, std::mt19937& rng) {
  std::vector<int32_t> nodes;
  for (int32_t k = 0; k < count; ++k) {
    const bool take = choice == 0                 ? true
                      : choice == 1               ? k % 2 == 1
                      : choice == 2               ? rng() % 3 == 0
                      : choice == 3               ? k == count - 1
                                                  : k == 0;
    if (take) nodes.push_back(k);
  }
  return nodes;
}

// One scan of path against the whole-text reader's result; a refusal names
// path.
void expectSameAt(const GridText& g, const std::string& path, const Whole& whole,
                  const ScanOptions& options, const std::vector<int32_t>& nodes) {
  ReadBuffers buffers;
  std::vector<NodeValue> out;
  std::unique_ptr<GridSource> source;
  try {
    source = openSurferText(GridFile::open(path), buffers, options);
    source->readNodes(nodes, out);
  } catch (const InputError& e) {
    ASSERT_TRUE(whole.refused) << "the scan refused: " << e.what();
    EXPECT_EQ(e.file(), path);
    EXPECT_EQ(e.line(), whole.line);
    EXPECT_EQ(e.message(), whole.message);
    return;
  }
  ASSERT_FALSE(whole.refused) << "the scan accepted what the whole text refuses: " << whole.message;
  ASSERT_EQ(out.size(), nodes.size());
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const auto node = static_cast<std::size_t>(nodes[k]);
    SCOPED_TRACE("node " + std::to_string(node));
    ASSERT_LT(node, g.fields.size());
    EXPECT_EQ(out[k].value, whole.values[node]);
    EXPECT_EQ(out[k].number, g.fields[node].number);
    EXPECT_EQ(out[k].offset, g.fields[node].offset);
    EXPECT_EQ(source->lineOf(out[k].offset), g.fields[node].line);
  }
  // More fields than the header's count: a warning at the first beyond it.
  const auto announced = static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows);
  const std::vector<InputWarning> warnings = source->warnings();
  if (g.fields.size() <= announced) {
    EXPECT_TRUE(warnings.empty());
    return;
  }
  ASSERT_EQ(warnings.size(), 1u);
  const InputWarning want = tooManyValues(path, g.fields[announced].line,
                                          static_cast<long long>(g.fields.size()), g.columns, g.rows);
  EXPECT_EQ(warnings[0].text(), want.text());
}

void expectSame(const GridText& g, const TempFile& file, const Whole& whole,
                const ScanOptions& options, const std::vector<int32_t>& nodes) {
  expectSameAt(g, file.path(), whole, options, nodes);
}

const Mix kMixes[] = {
    {"plain numbers, single separators"},
    {"separator runs", 60},
    {"CR LF line ends", 30, 80},
    {"blank lines and words in the header", 10, 40, 0, 0, 0, 0, 0, 0, 50},
    {"lone CRs, also before CR LF", 20, 50, 40},
    {"fields without numbers", 20, 0, 10, 40},
    {"fields of 300 digits", 10, 0, 0, 0, 30},
    {"TABs among the values", 20, 20, 10, 10, 0, 70, 0, 3},
    {"too few values", 20, 20, 10, 10, 5, 20, 4, 0},
    {"too many values", 20, 20, 10, 10, 5, 20, 0, 5},
    {"everything at once", 40, 40, 30, 30, 10, 40, 2, 2, 30},
};

// Calls check(g, file, whole, rng) for rounds texts of every mix, each
// written to a file and read whole; seed fixes the generators and, with
// salt, each text's own random numbers. Stops at a fatal failure.
template <class Check>
void forEachText(uint32_t seed, int rounds, uint32_t salt, Check check) {
  for (const Mix& mix : kMixes) {
    Generator generator(mix, seed++);
    for (int round = 0; round < rounds; ++round) {
      const GridText g = generator.make();
      TempFile file(g.text, ".grd");
      const Whole whole = readWhole(file);
      std::mt19937 rng(seed * salt + static_cast<uint32_t>(round));
      SCOPED_TRACE(std::string(mix.what) + ", round " + std::to_string(round));
      check(g, file, whole, rng);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(SurferTextScan, EveryChunkSizeGivesWhatTheWholeTextGives) {
  const std::size_t chunks[] = {1, 2, 3, 4, 5, 7, 8, 13, 31, 63, 64, 65, 127, 128, 129, 1000, 1 << 20};
  forEachText(1, 6, 977, [&](const GridText& g, const TempFile& file, const Whole& whole,
                             std::mt19937& rng) {
    for (const std::size_t chunk : chunks) {
      SCOPED_TRACE("chunk " + std::to_string(chunk));
      ScanOptions options;
      options.chunkBytes = chunk;
      expectSame(g, file, whole, options, nodesFor(static_cast<int>(chunk % 5), g.columns * g.rows, rng));
    }
  });
}

// With two threads taking chunks in turn, every chunk boundary is a hand-over
// from one thread to the other; chunks of every size up to the text's put
// one at every position.
TEST(SurferTextScan, TwoThreadsAtEveryChunkSizeGiveWhatTheWholeTextGives) {
  forEachText(100, 3, 31, [&](const GridText& g, const TempFile& file, const Whole& whole,
                              std::mt19937& rng) {
    for (std::size_t chunk = 1; chunk <= g.text.size() - g.headerBytes + 1; ++chunk) {
      SCOPED_TRACE("chunk " + std::to_string(chunk));
      ScanOptions options;
      options.threads = 2;
      options.chunkBytes = chunk;
      expectSame(g, file, whole, options, nodesFor(static_cast<int>(chunk % 5), g.columns * g.rows, rng));
      if (HasFatalFailure()) return;
    }
  });
}

// A pipe is read in sequence by one thread, each chunk's last byte and the
// byte after it carried into the next: the same at every chunk size.
TEST(SurferTextScan, APipeAtEveryChunkSizeGivesWhatTheWholeTextGives) {
  // A writer that the scan leaves behind gets EPIPE rather than the signal.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const std::size_t chunks[] = {1, 2, 3, 7, 64, 65, 129, 1000};
  forEachText(200, 2, 53, [&](const GridText& g, const TempFile&, const Whole& whole,
                              std::mt19937& rng) {
    for (const std::size_t chunk : chunks) {
      SCOPED_TRACE("chunk " + std::to_string(chunk));
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      std::thread writer([&] {
        std::size_t done = 0;
        while (done < g.text.size()) {
          const ssize_t n = ::write(fds[1], g.text.data() + done, g.text.size() - done);
          if (n <= 0) break;
          done += static_cast<std::size_t>(n);
        }
        ::close(fds[1]);
      });
      ScanOptions options;
      options.chunkBytes = chunk;
      const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
      expectSameAt(g, path, whole, options, nodesFor(static_cast<int>(chunk % 5), g.columns * g.rows, rng));
      ::close(fds[0]);
      writer.join();
      if (HasFatalFailure()) return;
    }
  });
  std::signal(SIGPIPE, previous);
}

// Opens path as the programs will and reads every node.
std::vector<NodeValue> scanAll(const std::string& path, const ScanOptions& options = {}) {
  ReadBuffers buffers;
  auto source = openSurferText(GridFile::open(path), buffers, options);
  std::vector<int32_t> nodes(static_cast<std::size_t>(source->lattice().nodeCount()));
  for (std::size_t k = 0; k < nodes.size(); ++k) nodes[k] = static_cast<int32_t>(k);
  std::vector<NodeValue> out;
  source->readNodes(nodes, out);
  return out;
}

void loadWhole(const TempFile& file) {
  getGRID grid;
  grid.setFile(file.c_str());
  grid.getPointsFromFile();
  grid.analyze_file_content();
}

// The two readers share these rules, so each case is refused by both alike.
TEST(TextGridRefusals, BothReadersRefuseWithLineAndMessage) {
  const std::string h = "DSAA\n3 2\n0 20\n100 110\n1 6\n";
  const RefusalCase cases[] = {
      {"a first line longer than 1 MiB",
       std::string(kMaxHeaderLineBytes + 1, 'x') + "\n3 2\n0 20\n100 110\n1 6\n1 2 3 4 5 6\n", 1,
       "line 1 is longer than 1048576 bytes, far too long for a line of a grid's header"},
      {"blank lines of more than 4 MiB in the header",
       "DSAA\n" + std::string(kMaxHeaderBlankBytes + 1, '\n') + "3 2\n0 20\n100 110\n1 6\n", 4194306,
       "the header's blank lines hold more than 4194304 bytes by line 4194306, and no header "
       "line with the number of columns and the number of rows yet: reading stopped there"},
      {"a blank line of spaces longer than 1 MiB",
       "DSAA\n3 2\n" + std::string(kMaxHeaderLineBytes + 1, ' ') + "\n0 20\n", 3,
       "line 3 is longer than 1048576 bytes, far too long for a line of a grid's header"},
      {"a value field longer than 1 MiB",
       h + "1 2 3\n4 " + std::string(kMaxFieldBytes + 1, '5') + " 6\n", 7,
       "the value field that starts on line 7 is longer than 1048576 bytes, far more than "
       "any number needs"},
      // The header's four lines are found before their numbers are read.
      {"a TAB cuts a header line", "DSAA\n3 2\n0\t20\n100 110\n1 6\n1 2 3 4 5 6\n", 3,
       "the text ends at the TAB on line 3, before the header line with the Y of the first "
       "row and the Y of the last row: separate numbers with spaces"},
      {"a TAB cuts the last header line", "DSAA\n3 2\n0 20\n100 110\n1\t6\n1 2 3 4 5 6\n", 5,
       "header line 5 lacks the highest value; the text ends at the TAB on line 5: "
       "separate numbers with spaces"},
      {"a TAB before a header line", "DSAA\n3 2\n0 20\n  \t100 110\n1 6\n", 4,
       "the text ends at the TAB on line 4, before the header line with the Y of the first "
       "row and the Y of the last row: separate numbers with spaces"},
      {"lines that end with CR alone", "DSAA\r3 2\r0 20\r100 110\r1 6\r1 2 3 4 5 6\r", 1,
       "the lines end with a lone CR from line 1 on, and only LF or CR LF ends a line: the "
       "file ends before the header line with the number of columns and the number of rows"},
      {"lines that end with CR alone after the first", "DSAA\n3 2\r0 20\r100 110\r1 6\r", 2,
       "the lines end with a lone CR from line 2 on, and only LF or CR LF ends a line: the "
       "file ends before the header line with the X of the first column and the X of the "
       "last column"},
      // Every number of the header is read before the node count is judged.
      {"a node count beyond 32 bits and a word for xMax", "DSAA\n70000 70000\n0 east\n0 1\n0 1\n",
       3, "header line 3 lacks the X of the last column, found 'east'"},
      {"one value of two", "DSAA\n1 2\n0 1\n0 1\n0 1\n5\n", 6,
       "found 1 value, the header announces 2 (1 column x 2 rows)"},
      {"too few values, the text cut at a TAB", h + "1 2\r\n3\t4 5 6\n", 7,
       "found 3 values, the header announces 6 (3 columns x 2 rows); the text stops at the "
       "TAB on line 7: separate values with spaces, commas or line breaks"},
      // The last line is the one that holds the text's last byte.
      {"too few values, then empty lines", h + "1 2 3\n4 5\n\n", 8,
       "found 5 values, the header announces 6 (3 columns x 2 rows)"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".grd");
    expectRefusal([&] { loadWhole(file); }, file.path(), c.line, c.message);
    expectRefusal([&] { scanAll(file.path()); }, file.path(), c.line, c.message);
    ScanOptions small;
    small.chunkBytes = 1000;
    expectRefusal([&] { scanAll(file.path(), small); }, file.path(), c.line, c.message);
  }
}

TEST(TextGridRefusals, AHeaderLineOrAFieldOfExactlyTheLimitPasses) {
  // And blank lines of 4 MiB in all: two of 1 MiB of spaces, then 2 MiB of
  // empty lines, each byte counted with its line end.
  const std::string spaces(kMaxHeaderLineBytes - 1, ' ');
  const std::string blank = spaces + "\n" + spaces + "\n" + std::string(2 << 20, '\n');
  ASSERT_EQ(blank.size(), kMaxHeaderBlankBytes);
  const std::string text = std::string(kMaxHeaderLineBytes, 'x') + "\n2 1\n" + blank +
                           "0 1\n0 1\n0 1\n" + std::string(kMaxFieldBytes - 1, '0') + "7 8\n";
  TempFile file(text, ".grd");
  loadWhole(file);
  const auto values = scanAll(file.path());
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].value, 7.0);
  EXPECT_EQ(values[1].value, 8.0);
}

// Whether or not a reading uses it, and by one thread or two, a field that
// is too long is refused when it comes before the last node's end, and
// ignored after it, as the whole-text reader ignores extra values.
TEST(TextGridRefusals, AFieldTooLongCountsOnlyBeforeTheLastNodesEnd) {
  const std::string header = "DSAA\n2 2\n0 1\n0 1\n0 1\n";  // 21 bytes
  const std::string longField(kMaxFieldBytes + 1, '9');
  const std::string before = header + "1 2\n" + longField + " 4\n";
  const std::string after = header + "1 2\n3 4\n" + longField + "\n";
  struct Case {
    const char* what;
    const std::string& text;
    int threads;
    bool refused;
  };
  const Case cases[] = {
      {"before the last node, one thread", before, 1, true},
      {"before the last node, two threads", before, 2, true},
      {"after the last node, one thread", after, 1, false},
      {"after the last node, two threads", after, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".grd");
    if (c.refused) {
      expectRefusal([&] { loadWhole(file); }, file.path(), 7,
                    "the value field that starts on line 7 is longer than 1048576 bytes, far "
                    "more than any number needs");
    } else {
      loadWhole(file);
    }
    for (const std::size_t chunk : {std::size_t{1000}, std::size_t{1} << 20}) {
      ScanOptions options;
      options.chunkBytes = chunk;
      options.threads = c.threads;
      ReadBuffers buffers;
      auto source = openSurferText(GridFile::open(file.path()), buffers, options);
      std::vector<NodeValue> out;
      if (c.refused) {
        expectRefusal([&] { source->readNodes({0}, out); }, file.path(), 7,
                      "the value field that starts on line 7 is longer than 1048576 bytes, "
                      "far more than any number needs");
      } else {
        source->readNodes({0, 3}, out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[1].value, 4.0);
      }
    }
  }
}

// More values than the header announces are counted to the text's end (a
// TAB ends it) and said in a warning at the first of them, however the
// chunks fall and whichever thread takes them; the values read are the
// header's.
TEST(SurferTextScan, WarnsOfMoreValuesThanTheHeaderAnnounces) {
  std::string values;
  for (int k = 0; k < 30; ++k) values += std::to_string(k) + (k % 6 == 5 ? "\n" : " ");
  const std::string header = "DSAA\n6 5\n0 50\n0 40\n0 29\n";  // values from line 6
  const struct {
    const char* what;
    std::string text;
    int line;
    const char* message;
  } cases[] = {
      {"one more, on a line of its own", header + values + "30\n", 11,
       "found 31 values, the header announces 30 (6 columns x 5 rows): the rest are ignored"},
      {"more on the last value's line, commas", header + values.substr(0, values.size() - 1) +
                                                    ",30,,31 word\n",
       10, "found 33 values, the header announces 30 (6 columns x 5 rows): the rest are ignored"},
      {"more up to a TAB", header + values + "30 31\t32 33\n", 11,
       "found 32 values, the header announces 30 (6 columns x 5 rows): the rest are ignored"},
      {"none", header + values + " ,\n\n", 0, nullptr},
      {"none before a TAB", header + values + "\t30 31\n", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".grd");
    for (const int threads : {1, 2}) {
      for (std::size_t chunk = 1; chunk <= c.text.size() - header.size() + 1; ++chunk) {
        SCOPED_TRACE("threads " + std::to_string(threads) + ", chunk " + std::to_string(chunk));
        ScanOptions options;
        options.threads = threads;
        options.chunkBytes = chunk;
        for (const std::vector<int32_t>& nodes : {std::vector<int32_t>{0}, allNodes(30)}) {
          ReadBuffers buffers;
          auto source = openSurferText(GridFile::open(file.path()), buffers, options);
          std::vector<NodeValue> out;
          source->readNodes(nodes, out);
          EXPECT_EQ(out.back().value, nodes.back());
          const auto warnings = source->warnings();
          if (!c.message) {
            EXPECT_TRUE(warnings.empty());
            continue;
          }
          ASSERT_EQ(warnings.size(), 1u);
          EXPECT_EQ(warnings[0].file, file.path());
          EXPECT_EQ(warnings[0].line, c.line);
          EXPECT_EQ(warnings[0].message, c.message);
        }
        if (HasFailure()) return;
      }
    }
  }
}

// After the last value an endless input is counted up to about the bound
// of a run of separators, having read little more; the values are kept.
TEST(SurferTextScan, CountsTheValuesOfAnEndlessInputUpToABound) {
  std::string block;
  for (int k = 0; k < 1000; ++k) block += "5 6 7 8\n";
  EndlessFifo fifo(TempFile("", ".fifo").path() + "-pipe", "DSAA\n2 2\n0 1\n0 1\n0 1\n1 2 3 4\n",
                   block);
  ScanOptions options;
  options.maxSeparatorBytes = 1 << 16;
  options.chunkBytes = 4096;
  ReadBuffers buffers;
  auto source = openSurferText(GridFile::open(fifo.path()), buffers, options);
  std::vector<NodeValue> out;
  source->readNodes({0, 3}, out);
  EXPECT_EQ(out[1].value, 4);
  const auto warnings = source->warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line, 7);
  EXPECT_EQ(warnings[0].message.rfind("found at least ", 0), 0u) << warnings[0].message;
  EXPECT_LT(fifo.written(), 1 << 20);
}

// checkLattice, at the line of the counts: the whole-text reader takes
// these, and the extraction cannot use them.
TEST(SurferTextScan, RefusesALatticeThatLocatesNothingAtTheLineOfTheCounts) {
  const RefusalCase cases[] = {
      {"no columns", "DSAA\n0 5\n0 1\n0 1\n0 0\n", 2,
       "the grid has no nodes (0 columns x 5 rows), so no column can be taken from it"},
      {"after blank lines, an X extent of one point", "DSAA\n\n 3 2\n5 5\n0 1\n0 0\n1 2 3 4 5 6\n",
       3, "the grid's 3 nodes along X all lie at 5: the first and last must differ"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".grd");
    ReadBuffers buffers;
    expectRefusal([&] { openSurferText(GridFile::open(file.path()), buffers); }, file.path(),
                  c.line, c.message);
  }
}

TEST(SurferTextScan, RefusesEndlessDevicesQuickly) {
  expectRefusal([&] { scanAll("/dev/zero"); }, "/dev/zero", 1,
                "line 1 is longer than 1048576 bytes, far too long for a line of a grid's header");
  // Random bytes hold a TAB or a line too long within the first few hundred.
  EXPECT_THROW(scanAll("/dev/urandom"), InputError);
}

std::string repeated(const std::string& unit, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += unit;
  return text;
}

// Writers that never stop: the scan refuses each stream at its limit, having
// read little more than that.
TEST(SurferTextScan, RefusesEndlessStreamsHavingReadLittleMoreThanTheLimit) {
  const std::string header = "DSAA\n2 2\n0 1\n0 1\n0 1\n";
  const struct {
    const char* what;
    std::string prefix, block;
    int line;
    const char* message;
    long long limit;
  } cases[] = {
      {"one endless field", header + "1 2\n3 ", std::string(4096, '7'), 7,
       "the value field that starts on line 7 is longer than 1048576 bytes, far more than "
       "any number needs",
       4LL << 20},
      // Regression: ( printf 'DSAA\n'; yes '' ) never ended.
      {"endless blank lines in the header", "DSAA\n", std::string(65536, '\n'), 4194306,
       "the header's blank lines hold more than 4194304 bytes by line 4194306, and no header "
       "line with the number of columns and the number of rows yet: reading stopped there",
       6LL << 20},
      {"endless lines of spaces after a header line", "DSAA\n3 2\n", repeated("  \n", 20000),
       1398104,
       "the header's blank lines hold more than 4194304 bytes by line 1398104, and no header "
       "line with the X of the first column and the X of the last column yet: reading "
       "stopped there",
       6LL << 20},
      // Regression: a header followed by endless spaces never ended.
      {"endless spaces after the header", header, std::string(65536, ' '), 6,
       "found more than 67108864 bytes of spaces, commas and line breaks from line 6 on, and "
       "no value: reading stopped there",
       70LL << 20},
      {"endless CR LF line ends between two values", header + "1 2\r\n\r\n",
       repeated("\r\n", 32768), 6,
       "found more than 67108864 bytes of spaces, commas and line breaks from line 6 on, and "
       "no value: reading stopped there",
       70LL << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EndlessFifo fifo(TempFile("", ".fifo").path() + "-pipe", c.prefix, c.block);
    expectRefusal([&] { scanAll(fifo.path()); }, fifo.path(), c.line, c.message);
    EXPECT_LT(fifo.written(), c.limit);
  }
}

// With a limit of 8 bytes, whatever the chunks and the threads: a run of 8
// separators passes and one of 9 is refused at the line where it starts,
// when it comes before the last value's field (also before a text that
// ends too soon, as it comes first); a lone CR is a field and splits a run.
TEST(SurferTextScan, ARunOfSeparatorsBeyondTheLimitIsRefusedWhereItStarts) {
  const std::string h = "DSAA\n2 2\n0 1\n0 1\n0 1\n";  // the values start on line 6
  struct Case {
    const char* what;
    std::string text;
    int line;             // 0: read
    const char* message;  // "": the run's refusal
  };
  const Case cases[] = {
      {"8 before the first value", h + "   ,\n\r\n 1 2 3 4\n", 0, ""},
      {"9 before the first value", h + "   ,\n\r\n  1 2 3 4\n", 6, ""},
      {"8 between two values, over line ends", h + "1 2\n\n\r\n , ,3 4", 0, ""},
      {"9 between two values, over line ends", h + "1 2\n\n\r\n , , 3 4", 6, ""},
      {"9 on a later line", h + "1\n2 \n\n\n\n\n\n\n\n3 4", 7, ""},
      {"two runs of 8 around a lone CR", h + "1 2 \n      \r  \n     3\n", 0, ""},
      {"9 after the last value starts", h + "1 2 3 4" + std::string(30, ' ') + "\n", 0, ""},
      {"9 before a TAB that ends the text too soon", h + "1 2" + std::string(9, ' ') + "\t3 4",
       6, ""},
      {"9 at the end of a text too short", h + "1 2 3" + std::string(9, '\n'), 6, ""},
      {"8 at the end of a text too short", h + "1 2 3" + std::string(8, '\n'), 13,
       "found 3 values, the header announces 4 (2 columns x 2 rows)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".grd");
    const std::string message =
        *c.message ? c.message
                   : "found more than 8 bytes of spaces, commas and line breaks from line " +
                         std::to_string(c.line) + " on, and no value: reading stopped there";
    for (const int threads : {1, 2}) {
      for (std::size_t chunk = 1; chunk <= c.text.size() - h.size() + 1; ++chunk) {
        SCOPED_TRACE("threads " + std::to_string(threads) + ", chunk " + std::to_string(chunk));
        ScanOptions options;
        options.maxSeparatorBytes = 8;
        options.threads = threads;
        options.chunkBytes = chunk;
        if (c.line == 0) {
          EXPECT_EQ(scanAll(file.path(), options).size(), 4u);
        } else {
          expectRefusal([&] { scanAll(file.path(), options); }, file.path(), c.line, message);
        }
        if (HasFailure()) return;
      }
    }
  }
}

// Counted by hand: where each field starts, its line, whether it holds a
// number.
TEST(SurferTextScan, GivesEachFieldsOffsetLineAndWhetherItHoldsANumber) {
  // Offsets: the header is 21 bytes; "1" at 21, "nan" at 23, line 7 is a
  // CR LF alone, "3" at 29 and "x4" at 31 on line 8.
  TempFile file("DSAA\n2 2\n0 1\n0 1\n0 1\n1 nan\n\r\n3 x4\n", ".grd");
  ReadBuffers buffers;
  auto source = openSurferText(GridFile::open(file.path()), buffers);
  std::vector<NodeValue> out;
  source->readNodes({0, 1, 2, 3}, out);
  struct Want {
    double value;
    bool number;
    int64_t offset;
    int line;
  };
  const Want want[] = {{1, true, 21, 6}, {0, false, 23, 6}, {3, true, 29, 8}, {0, false, 31, 8}};
  ASSERT_EQ(out.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(out[k].value, want[k].value);
    EXPECT_EQ(out[k].number, want[k].number);
    EXPECT_EQ(out[k].offset, want[k].offset);
    EXPECT_EQ(source->lineOf(out[k].offset), want[k].line);
  }
  EXPECT_EQ(source->lineOf(22), 0);  // no field readNodes gave
  EXPECT_TRUE(source->isBlank(1.70141e38));
  EXPECT_FALSE(source->isBlank(1.7014e38));
}

// The whole-text reader's two threads split a large text at its middle, or
// the separator after it. Here the middle is the LF of a CR LF that stands
// alone on its line: the CR before the split separates too, since an LF
// follows, so no field of one CR appears.
TEST(TextGridTokenizer, TheWholeTextSplitAtACrLfReadsNoExtraField) {
  const std::size_t n = 300000;  // "7 " n times, "\r\n", "7 " n times: the LF is the middle
  std::string text;
  for (std::size_t k = 0; k < n; ++k) text += "7 ";
  text += "\r\n";
  for (std::size_t k = 0; k < n; ++k) text += "7 ";
  ASSERT_EQ(text[text.size() / 2], '\n');
  const std::size_t wanted = 2 * n + 1;  // one more than there are
  std::vector<double> out(valueRoom(wanted), -1.0);
  const std::size_t found = readValues(text.data(), text.data() + text.size(), out.data(),
                                       wanted, out.size());
  ASSERT_EQ(found, 2 * n);
  EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(found), 7.0),
            static_cast<std::ptrdiff_t>(2 * n));
}

// Every seventh node of a large grid with CR LF line ends, by one thread and
// by two.
TEST(SurferTextScan, ALargeGridReadsTheSameByOneOrTwoThreadsAndReportsProgress) {
  std::string text = "DSAA\n500 400\n0 1\n0 1\n0 1\n";
  for (int k = 0; k < 500 * 400; ++k) {
    text += std::to_string(k % 1000) + ".25" + (k % 500 == 499 ? "\r\n" : " ");
  }
  TempFile file(text, ".grd");
  // The whole-text reader splits a text this large between two threads too,
  // at a separator that may be the CR of a CR LF.
  getGRID whole;
  whole.setFile(file.c_str());
  whole.getPointsFromFile();
  whole.analyze_file_content();
  for (int k = 0; k < 500 * 400; ++k) {
    if (whole.getValue(k) != k % 1000 + 0.25) FAIL() << "whole text, node " << k << ": " << whole.getValue(k);
  }
  for (const int threads : {1, 2}) {
    SCOPED_TRACE(threads);
    ScanOptions options;
    options.chunkBytes = 4096;
    options.threads = threads;
    ReadBuffers buffers;
    std::vector<int64_t> reports;
    buffers.progress = [&](int64_t bytes) { reports.push_back(bytes); };
    auto source = openSurferText(GridFile::open(file.path()), buffers, options);
    std::vector<int32_t> nodes;
    for (int32_t k = 0; k < 500 * 400; k += 7) nodes.push_back(k);
    std::vector<NodeValue> out;
    source->readNodes(nodes, out);
    ASSERT_EQ(out.size(), nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      if (out[k].value != nodes[k] % 1000 + 0.25) FAIL() << "node " << nodes[k] << ": " << out[k].value;
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GE(reports.back(), static_cast<int64_t>(text.size()) - 40);
  }
}

}  // namespace
}  // namespace borehole
