/*
 * Tests the IRAP binary grid reader against grids built byte by byte. BigBytes appends big-endian
 * ints and float bit patterns. Header holds the three header records with their markers, so any
 * field can be spoiled. irapBinary follows the header with value records of chosen lengths in
 * row-major order, and withInt overwrites single fields afterwards. Each grid is written to a
 * TempFile, a PipeFile, or a HeldPipe whose writer can keep its end open, and is opened through
 * openAt with one ReadBuffers per test. The tests check lattices, node values, blanks, rotation,
 * and the exact message of each refusal, from bad headers to files cut at every byte.
 */
#include "grid/irap/irap_binary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/expect_refusal.h"
#include "support/format_fixtures.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// Wraps the path in a GridFile and hands it to openIrapBinary. Each test declares one ReadBuffers
// and passes it to every open it makes, so successive grids reuse the same buffers.
std::unique_ptr<GridSource> openAt(const std::string& path, ReadBuffers& buffers) {
  return openIrapBinary(GridFile::open(path), buffers);
}

// Big-endian fields appended in order, as IRAP binary lays them out.
class BigBytes {
public:
  // Emits the most significant byte first, so -996 (0xFFFFFC1C) comes out as FF FF FC 1C. Shifting
  // the unsigned copy keeps a negative value from sign-extending.
  BigBytes& i32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) bytes_ += static_cast<char>(u >> shift & 0xff);
    return *this;
  }
  // Writes the float's IEEE bit pattern through i32, so 100.0f (0x42C80000) appears as 42 C8 00
  // 00. memcpy takes the bits without breaking aliasing rules.
  BigBytes& f32(float v) {
    int32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return i32(bits);
  }
  const std::string& str() const { return bytes_; }

private:
  std::string bytes_;
};

// The header's fields, markers included, so that a case may spoil any one.
struct Header {
  // Record 1's markers say 32 bytes: the -996, NY and six floats, at 4 bytes each. The defaults
  // make a valid 4 x 3 grid, whose XMAX 1300 = 1000 + 100 x 3 and YMAX 2200 = 2000 + 100 x 2.
  int32_t open1 = 32, id = -996, ny = 3;
  float xori = 1000, xmax = 1300, yori = 2000, ymax = 2200, xinc = 100, yinc = 100;
  // Record 2 holds NX, ROT, X0 and Y0, 16 bytes between its markers.
  int32_t close1 = 32, open2 = 16, nx = 4;
  float rot = 0, x0 = 0, y0 = 0;
  // Record 3 carries seven 4-byte fields, hence 28; bytes() fills them with zeros.
  int32_t close2 = 16, open3 = 28, close3 = 28;

  // Lays out the records as 40, 24 and 36 bytes, so the header ends at byte 100 and the first
  // value record opens there. Markers are written as stored, not derived from the fields, so a
  // case can make them disagree.
  std::string bytes() const {
    BigBytes b;
    b.i32(open1).i32(id).i32(ny).f32(xori).f32(xmax).f32(yori).f32(ymax).f32(xinc).f32(yinc);
    b.i32(close1).i32(open2).i32(nx).f32(rot).f32(x0).f32(y0).i32(close2).i32(open3);
    for (int k = 0; k < 7; ++k) b.i32(0);
    b.i32(close3);
    return b.str();
  }
};

// The value of node (i, j) in the generated grids: exact as a float.
float valueAt(int32_t i, int32_t j) { return static_cast<float>(100 * j + i) + 0.5f; }

// A grid of h's counts valued by value, in records of the lengths (in
// values) of split taken in turn; one row a record when split is empty.
std::string irapBinary(const Header& h, const std::vector<int>& split = {},
                       const std::function<float(int32_t, int32_t)>& value = valueAt) {
  // Each value record is 4n bytes between two markers of 4n. For the default 4 x 3 grid with one
  // row a record, that is 24 bytes a row, 100 + 3 x 24 = 172 in all.
  std::string out = h.bytes();
  // The product is taken in 64 bits, so counts whose product passes the int32 range do not
  // overflow it.
  const int64_t total = int64_t{h.nx} * h.ny;
  std::size_t s = 0;
  for (int64_t k = 0; k < total;) {
    // Takes the split lengths cyclically and clips the last record to what remains. For 5 x 4 with
    // split {3}, that gives six records of 3 and one of 2; an empty split gives nx a record.
    const int64_t n = std::min<int64_t>(split.empty() ? h.nx : split[s++ % split.size()], total - k);
    BigBytes r;
    r.i32(static_cast<int32_t>(4 * n));
    // The inner loop advances k itself, which is why the outer loop has no increment. Value k
    // lands at column k % nx of row k / nx.
    for (int64_t e = k + n; k < e; ++k) {
      r.f32(value(static_cast<int32_t>(k % h.nx), static_cast<int32_t>(k / h.nx)));
    }
    r.i32(static_cast<int32_t>(4 * n));
    out += r.str();
  }
  return out;
}

// A header of nx x ny nodes whose XMAX and YMAX fit its spacings.
Header sized(int32_t nx, int32_t ny) {
  Header h;
  h.nx = nx;
  h.ny = ny;
  // XMAX sits exactly nx - 1 spacings past XORI, e.g. 1000 + 100 x 4999 = 500900 for 5000 columns,
  // so the reader's fit check passes.
  h.xmax = static_cast<float>(1000 + 100 * (nx - 1));
  h.ymax = static_cast<float>(2000 + 100 * (ny - 1));
  return h;
}

// A pipe whose writer gives all the bytes, fed as the reader takes them,
// then closes its end, or when hold holds it open until the pipe goes or
// 3 s pass, as a program writing a grid into a FIFO may.
class HeldPipe {
public:
  // With hold false, gone_ starts true, so the writer closes its end right after the last byte and
  // the reader sees end of file. With hold true, the end stays open until the destructor runs or 3
  // s pass.
  explicit HeldPipe(std::string bytes, bool hold = true) : gone_(!hold) {
    if (::pipe(fds_) != 0) std::abort();
    // The read end is named by its /dev/fd path, so opening that path reads from this pipe.
    path_ = "/dev/fd/" + std::to_string(fds_[0]);
    writer_ = std::thread([this, bytes = std::move(bytes)] {
      // write blocks while the pipe is full, so bytes go out only as fast as the reader drains
      // them. A short write continues from done.
      for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fds_[1], bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
      }
      std::unique_lock<std::mutex> lock(mutex_);
      // The predicate reads gone_ under the mutex, so a destructor that set it before the wait
      // began is not missed.
      let_go_.wait_for(lock, std::chrono::seconds(3), [this] { return gone_; });
      // Set before the close, so closed() is already true whenever a reader could see end of file.
      closed_ = true;
      ::close(fds_[1]);
    });
  }
  // Releases the writer first, then drains the read end to end of file. A writer still blocked in
  // write on a full pipe could otherwise never reach its wait, and join would hang. The read end
  // closes only after join, so the writer never writes to a pipe with no reader.
  ~HeldPipe() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      gone_ = true;
    }
    let_go_.notify_one();
    char rest[4096];
    while (::read(fds_[0], rest, sizeof rest) > 0) {
    }
    writer_.join();
    ::close(fds_[0]);
  }
  // The writer thread captures this and uses its descriptors, so the object must stay where it was
  // built.
  HeldPipe(const HeldPipe&) = delete;
  HeldPipe& operator=(const HeldPipe&) = delete;

  const std::string& path() const { return path_; }
  // Whether the writer has closed its end (it waited its 3 s).
  bool closed() const { return closed_; }

private:
  int fds_[2];
  std::string path_;
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable let_go_;
  // Guarded by mutex_; once true, the writer stops waiting and closes its end.
  bool gone_;
  // Atomic because the writer thread sets it while the test thread reads it through closed().
  std::atomic<bool> closed_{false};
};

TEST(IrapBinary, ReadsTheFixtureAsItsSourceRoundedToFloat) {
  ReadBuffers buffers;
  const auto grid = openAt(formatFixture("irap_binary.gri"), buffers);
  expectTheSource(*grid, "IRAP binary", true);
}

TEST(IrapBinary, ReadsTheWantedNodesWhateverTheRecordsHold) {
  struct Case {
    const char* what;
    int32_t nx, ny;
    std::vector<int> split;
  };
  const Case cases[] = {
      {"one row a record", 5, 4, {}},
      {"records of 3 values, the last of 2", 5, 4, {3}},
      {"records of mixed lengths across rows", 5, 4, {7, 1, 12}},
      {"records of 3 and 2 values in turn", 5, 4, {3, 2}},
      {"one value a record", 3, 2, {1}},
      {"the whole grid in one record", 5, 4, {20}},
      // 160 KB of values: the reads of 64 KiB end inside rows.
      {"wide rows, one a record", 5000, 8, {}},
      {"wide grid in mixed records", 5000, 8, {4999, 1, 5001}},
  };
  ReadBuffers buffers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = irapBinary(sized(c.nx, c.ny), c.split);
    const int32_t last = c.nx * c.ny - 1;
    // Picks the first two nodes, the end of the first row, two nodes of the second, and the last
    // two. The list is sorted and deduplicated because small grids make some coincide: for 3 x 2,
    // nx + 2 and last are both 5.
    std::vector<int32_t> nodes = {0, 1, c.nx - 1, c.nx, c.nx + 2, last - 1, last};
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    const auto check = [&](const std::string& path) {
      const auto grid = openAt(path, buffers);
      // The extents follow the sized header: X from 1000 to 1000 + 100 (nx - 1), Y from 2000 to
      // 2000 + 100 (ny - 1).
      EXPECT_EQ(grid->lattice(), (GridLattice{c.nx, c.ny, 1000, 1000.0 + 100 * (c.nx - 1), 2000,
                                              2000.0 + 100 * (c.ny - 1)}));
      std::vector<NodeValue> out;
      grid->readNodes(nodes, out);
      ASSERT_EQ(out.size(), nodes.size());
      for (std::size_t k = 0; k < nodes.size(); ++k) {
        SCOPED_TRACE(nodes[k]);
        // node j * nx + i holds 100 j + i + 0.5
        EXPECT_EQ(out[k].value, 100 * (nodes[k] / c.nx) + nodes[k] % c.nx + 0.5);
      }
    };
    TempFile file(bytes);
    check(file.path());
    // Only the 5 x 4 and 3 x 2 grids, a few hundred bytes each, also go through a pipe. The 5000 x
    // 8 ones, over 160 KB, are read from a file only.
    if (bytes.size() < 60000) {
      SCOPED_TRACE("through a pipe");
      PipeFile pipe(bytes);
      check(pipe.path());
    }
  }
}

// Records of one value, or short ones among long ones, pass the 64 KiB
// that the markers are read through many times over.
TEST(IrapBinary, ReadsShortRecordsAsTheRowsOfTheSameGrid) {
  const Header h = sized(300, 70);
  const int32_t total = 300 * 70;
  const struct {
    const char* what;
    std::vector<int> split;
  } cases[] = {
      {"one value a record", {1}},
      {"short records among long ones", {1, 1, 2000, 3}},
      {"long records, each then one of one value", {5000, 1}},
      {"records of 7 values", {7}},
      {"around a row", {299, 1, 301}},
  };
  // Around the first rows, inside, and the last: as a few locations ask.
  const std::vector<int32_t> few = {0, 1, 300, 301, 10450, 10451, 10750, 10751, total - 1};
  ReadBuffers buffers;
  TempFile rows(irapBinary(h));
  // The one-row-a-record file gives the reference every split must reproduce, 21000 values for 300
  // x 70.
  const std::vector<NodeValue> byRows = readAll(*openAt(rows.path(), buffers));
  ASSERT_EQ(byRows.size(), static_cast<std::size_t>(total));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = irapBinary(h, c.split);
    const auto expectValues = [&](const std::vector<int32_t>& nodes,
                                  const std::vector<NodeValue>& out) {
      ASSERT_EQ(out.size(), nodes.size());
      for (std::size_t k = 0; k < nodes.size(); ++k) {
        const int32_t node = nodes[k];
        ASSERT_EQ(out[k].value, valueAt(node % 300, node / 300)) << "node " << node;
        ASSERT_EQ(out[k].value, byRows[static_cast<std::size_t>(node)].value) << "node " << node;
      }
    };
    // Each split is read twice: for the nine scattered nodes, then for all 21000. Node 10450, for
    // one, is column 250 of row 34, with value 3650.5.
    for (const auto& nodes : {few, allNodes(total)}) {
      SCOPED_TRACE(nodes.size() == few.size() ? "a few nodes" : "every node");
      TempFile file(bytes);
      std::vector<NodeValue> out;
      openAt(file.path(), buffers)->readNodes(nodes, out);
      expectValues(nodes, out);
      // This trace stays in scope to the end of the loop body, so it tags only the pipe's
      // failures.
      SCOPED_TRACE("through a pipe held open after the grid");
      // out is reused here, and expectValues checks that its size equals the number of nodes asked
      // for.
      HeldPipe pipe(bytes);
      openAt(pipe.path(), buffers)->readNodes(nodes, out);
      expectValues(nodes, out);
      // Read past its last wanted record, the pipe would wait for its end.
      EXPECT_FALSE(pipe.closed());
    }
  }
}

TEST(IrapBinary, BlankIsAtOrAbove1e30OrNaN) {
  ReadBuffers buffers;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Node (1, 0) is index 1, and node (2, 2) is index 2 x 4 + 2 = 10 in the row-major order checked
  // below.
  TempFile file(irapBinary(Header{}, {}, [](int32_t i, int32_t j) {
    return i == 1 && j == 0 ? 1e30f : i == 2 && j == 2 ? std::numeric_limits<float>::quiet_NaN()
                                                       : valueAt(i, j);
  }));
  const auto grid = openAt(file.path(), buffers);
  const auto values = readAll(*grid);
  ASSERT_EQ(values.size(), 12u);
  // What comes back is the float 1e30f widened to double, which the test compares exactly.
  EXPECT_EQ(values[1].value, static_cast<double>(1e30f));
  EXPECT_TRUE(std::isnan(values[10].value));
  for (int32_t k = 0; k < 12; ++k) EXPECT_EQ(grid->isBlank(values[k].value), k == 1 || k == 10) << k;
  const struct {
    double value;
    bool blank;
  } cases[] = {{1e30, true},      {9.9999e29, false}, {INFINITY, true}, {nan, true},
               {-1e30, false},    {-INFINITY, false}, {9999900, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(grid->isBlank(c.value), c.blank);
  }
}

// A quarter turn with rows that run toward -Y: node (i, j) at X 1000 + 100 j,
// Y 2000 + 100 i, whatever XMAX, YMAX, X0 and Y0 say.
TEST(IrapBinary, ARotatedGridIsLocatedByItsFirstNodeSpacingsAndRotationAlone) {
  Header h;
  h.rot = 90;
  h.yinc = -100;
  // These would fail the XMAX and YMAX fit checks of an unrotated grid, so the open succeeding
  // shows a rotated header is not held to them.
  h.xmax = h.ymax = h.x0 = h.y0 = -5;
  TempFile file(irapBinary(h));
  ReadBuffers buffers;
  const auto grid = openAt(file.path(), buffers);
  // The extents are local to the grid: 3 spacings of 100 across and 2 down, both from 0.
  GridLattice expected{4, 3, 0, 300, 0, 200};
  expected.axes = GridAxes{1000, 2000, 0, 1, 1, 0, 90, true};
  EXPECT_EQ(grid->lattice(), expected);
  const auto values = readAll(*grid);
  ASSERT_EQ(values.size(), 12u);
  // Index 6 of a 4-column grid is column 2 of row 1.
  EXPECT_EQ(values[6].value, valueAt(2, 1));  // in the file's order
}

// A valid 4 x 3 grid with the bytes at offset replaced by the big-endian v.
std::string withInt(std::string bytes, std::size_t offset, int32_t v) {
  BigBytes b;
  b.i32(v);
  return bytes.replace(offset, 4, b.str());
}

TEST(IrapBinary, RefusesWhatCannotServe) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // Builds a full grid from a default header spoiled by change, so each case differs from good in
  // one field.
  const auto with = [](const std::function<void(Header&)>& change) {
    Header h;
    change(h);
    return irapBinary(h);
  };
  const std::string good = irapBinary(Header{});
  // The header's 100 bytes plus three rows of 4 + 16 + 4 bytes. Hence the offsets below: record 4
  // at 100, record 5 at 124 closing at 144, and record 6 at 148 ending at 171.
  ASSERT_EQ(good.size(), 100u + 3 * 24);
  // The counts case is the header alone, since 65536 x 32768 = 2^31 nodes could not be generated.
  // Rotated headers need a YINC other than 0 and a positive XINC. Unrotated ones with a negative
  // YINC still need a positive XINC.
  const Case cases[] = {
      {"record 1 of another length", with([](Header& h) { h.open1 = 36; }),
       "record 1 at byte 0 announces 36 bytes, expected 32 (-996, NY, XORI, XMAX, YORI, YMAX, "
       "XINC, YINC)"},
      {"no -996", with([](Header& h) { h.id = -995; }),
       "an IRAP binary grid's first record starts with -996, found -995"},
      {"record 1's markers disagree", with([](Header& h) { h.close1 = 33; }),
       "the markers of record 1 disagree: 32 at byte 0, 33 at byte 36"},
      {"record 2 of another length", with([](Header& h) { h.open2 = 20; }),
       "record 2 at byte 40 announces 20 bytes, expected 16 (NX, ROT, X0, Y0)"},
      {"record 3's markers disagree", with([](Header& h) { h.close3 = 0; }),
       "the markers of record 3 disagree: 28 at byte 64, 0 at byte 96"},
      {"XINC not a number", with([](Header& h) { h.xinc = NAN; }),
       "expected XINC as a finite number, found nan"},
      {"YMAX infinite", with([](Header& h) { h.ymax = INFINITY; }),
       "expected YMAX as a finite number, found inf"},
      {"ROT infinite", with([](Header& h) { h.rot = -INFINITY; }),
       "expected ROT as a finite number, found -inf"},
      {"no columns", with([](Header& h) { h.nx = 0; }),
       "the grid has no nodes (0 columns x 3 rows), so no column can be taken from it"},
      {"negative rows", with([](Header& h) { h.ny = -3; }),
       "the grid has no nodes (4 columns x -3 rows), so no column can be taken from it"},
      {"counts past 32 bits", [] { Header h; h.nx = 65536; h.ny = 32768; return h.bytes(); }(),
       "65536 columns x 32768 rows make 2147483648 nodes, more than the 2147483647 a grid may "
       "hold"},
      {"rotated, no row spacing", with([](Header& h) { h.rot = 30; h.yinc = 0; }),
       "YINC is 0: the spacing of rows must be a number other than 0"},
      {"rotated, columns that run back", with([](Header& h) { h.rot = 30; h.xinc = -100; }),
       "XINC is -100: the spacing of columns must be positive"},
      {"rows that run down, no column spacing",
       with([](Header& h) { h.yinc = -100; h.xinc = 0; }),
       "XINC is 0: the spacing of columns must be positive"},
      {"no column spacing", with([](Header& h) { h.xinc = 0; }),
       "XINC is 0: the spacing of columns must be positive"},
      {"XMAX off the spacing", with([](Header& h) { h.xmax = 1301; }),
       "XMAX 1301 does not fit XORI 1000 + XINC 100 x (4 - 1) = 1300"},
      {"YMAX off the spacing", with([](Header& h) { h.ymax = 2100; }),
       "YMAX 2100 does not fit YORI 2000 + YINC 100 x (3 - 1) = 2200"},
      {"a value record of 15 bytes", withInt(good, 100, 15),
       "record 4 at byte 100 announces 15 bytes, expected a positive multiple of 4 (4-byte values)"},
      {"a value record of 0 bytes", withInt(good, 124, 0),
       "record 5 at byte 124 announces 0 bytes, expected a positive multiple of 4 (4-byte values)"},
      {"a value record of negative length", withInt(good, 100, -16),
       "record 4 at byte 100 announces -16 bytes, expected a positive multiple of 4 (4-byte values)"},
      {"a value record's markers disagree", withInt(good, 144, 12),
       "the markers of record 5 disagree: 16 at byte 124, 12 at byte 144"},
      {"a record of more values than the header's", Header{}.bytes() + [] {
         // One record of 52 bytes, 13 values, one more than the 4 x 3 header allows.
         BigBytes r;
         r.i32(52);
         for (int k = 0; k < 13; ++k) r.f32(1);
         return r.i32(52).str();
       }(),
       "record 4 at byte 100 holds 13 values, but only 12 of the header's 12 (4 x 3) are left"},
      {"a row short", good.substr(0, 148),
       "found 8 values, the header announces 12 (4 columns x 3 rows)"},
      {"the last closing marker cut", good.substr(0, 170),
       "record 6 at byte 148 announces 16 bytes between its markers, but the file ends after "
       "170 bytes"},
  };
  ReadBuffers buffers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.bytes);
    // Every case is refused by the open itself, before any node is asked for, with exactly this
    // message.
    expectRefusal([&] { openAt(file.path(), buffers); }, file.path(), 0, c.message);
  }
}

TEST(IrapBinary, RefusesRecordsFarIntoAGridOfOneValueARecord) {
  // 100 x 100 nodes, record 4 + q at byte 100 + 12 q: record 7004, past
  // the first 64 KiB, at byte 84100, its value at 84104, its closing
  // marker at 84108.
  const std::string good = irapBinary(sized(100, 100), {1});
  // Each one-value record is 12 bytes, 10000 of them after the 100-byte header.
  ASSERT_EQ(good.size(), 100u + 12 * 10000);
  // 3001 values overrun the 10000 - 7000 = 3000 left. The 12000-byte record needs bytes 84104 to
  // 96103 for values and a closing marker at 96104, but its file stops at 90000.
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"a record of 0 bytes", withInt(good, 84100, 0),
       "record 7004 at byte 84100 announces 0 bytes, expected a positive multiple of 4 (4-byte "
       "values)"},
      {"a record that splits a value", withInt(good, 84100, 6),
       "record 7004 at byte 84100 announces 6 bytes, expected a positive multiple of 4 (4-byte "
       "values)"},
      {"a record of negative length", withInt(good, 84100, -4),
       "record 7004 at byte 84100 announces -4 bytes, expected a positive multiple of 4 (4-byte "
       "values)"},
      {"a closing marker that disagrees", withInt(good, 84108, 8),
       "the markers of record 7004 disagree: 4 at byte 84100, 8 at byte 84108"},
      // Its closing marker falls on record 7005's, which says 4.
      {"an opening marker of 4 values", withInt(good, 84100, 16),
       "the markers of record 7004 disagree: 16 at byte 84100, 4 at byte 84120"},
      {"a record of more values than are left", withInt(good, 84100, 4 * 3001),
       "record 7004 at byte 84100 holds 3001 values, but only 3000 of the header's 10000 (100 x "
       "100) are left"},
      {"a record past the end of the file", withInt(good, 84100, 4 * 3000).substr(0, 90000),
       "record 7004 at byte 84100 announces 12000 bytes between its markers, but the file ends "
       "after 90000 bytes"},
      {"cut in a value", good.substr(0, 84106),
       "record 7004 at byte 84100 announces 4 bytes between its markers, but the file ends after "
       "84106 bytes"},
      {"cut in an opening marker", good.substr(0, 84102),
       "the file ends after 84102 bytes, in record 7004's opening marker (bytes 84100 to 84103)"},
      {"cut before a record", good.substr(0, 84100),
       "found 7000 values, the header announces 10000 (100 columns x 100 rows)"},
  };
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.bytes);
    // From a file, even a fault 84 KB in is refused by the open itself.
    expectRefusal([&] { openAt(file.path(), buffers); }, file.path(), 0, c.message);
    SCOPED_TRACE("through a pipe");
    // Not held, so a truncated grid reaches end of file. The open through the pipe succeeds, and
    // the fault surfaces only when readNodes reaches record 7004, which asking for the last node,
    // 9999, forces.
    HeldPipe pipe(c.bytes, false);
    const auto grid = openAt(pipe.path(), buffers);
    std::vector<NodeValue> out;
    expectRefusal([&] { grid->readNodes({0, 9999}, out); }, pipe.path(), 0, c.message);
  }
}

TEST(IrapBinary, RefusesAFileCutAtEveryByte) {
  // One row a record: record 4 + r at byte 100 + 24 r, 16 bytes of values.
  const std::string bytes = irapBinary(Header{});
  ASSERT_EQ(bytes.size(), 172u);
  // The first and last byte of each header field; together they cover bytes 0 to 99.
  const struct {
    const char* name;
    std::size_t first, last;
  } fields[] = {{"opening marker of record 1", 0, 3}, {"-996", 4, 7},   {"NY", 8, 11},
                {"XORI", 12, 15},  {"XMAX", 16, 19},  {"YORI", 20, 23},  {"YMAX", 24, 27},
                {"XINC", 28, 31},  {"YINC", 32, 35},  {"closing marker of record 1", 36, 39},
                {"opening marker of record 2", 40, 43}, {"NX", 44, 47}, {"ROT", 48, 51},
                {"X0", 52, 55},    {"Y0", 56, 59},    {"closing marker of record 2", 60, 63},
                {"opening marker of record 3", 64, 67}, {"seven fields of record 3", 68, 95},
                {"closing marker of record 3", 96, 99}};
  ReadBuffers buffers;
  // Cuts run from 0 to 171, so every prefix shorter than the full 172 bytes is tried.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::string message;
    for (const auto& f : fields) {
      // The first field ending at or after cut is the one the file stops in. A cut at a field's
      // first byte, e.g. 4, is reported in that field (-996), since none of it is present.
      if (cut <= f.last && message.empty()) {
        message = "the file ends after " + std::to_string(cut) +
                  " bytes, in the IRAP binary header's " + f.name + " (bytes " +
                  std::to_string(f.first) + " to " + std::to_string(f.last) + ")";
      }
    }
    if (message.empty()) {
      // Past the header, the cut falls in row (cut - 100) / 24; cut 130 gives row 1, whose record
      // 5 starts at 124.
      const std::size_t row = (cut - 100) / 24, start = 100 + 24 * row;
      const std::string record = "record " + std::to_string(4 + row);
      // A cut exactly at a record's start leaves only whole rows, reported as a count: cut 124
      // gives 4 values found.
      if (cut == start) {
        message = "found " + std::to_string(4 * row) +
                  " values, the header announces 12 (4 columns x 3 rows)";
      } else if (cut < start + 4) {
        // Fewer than four bytes of the opening marker are present, so the length itself cannot be
        // read.
        message = "the file ends after " + std::to_string(cut) + " bytes, in " + record +
                  "'s opening marker (bytes " + std::to_string(start) + " to " +
                  std::to_string(start + 3) + ")";
      } else {
        // Once the marker is whole, a cut in the values or in the closing marker gets the same
        // message, e.g. cut 130 in record 5 or cut 171 in record 6.
        message = record + " at byte " + std::to_string(start) +
                  " announces 16 bytes between its markers, but the file ends after " +
                  std::to_string(cut) + " bytes";
      }
    }
    TempFile file(bytes.substr(0, cut));
    expectRefusal([&] { openAt(file.path(), buffers); }, file.path(), 0, message);
  }
}

TEST(IrapBinary, RefusesAPipeWhereItsRecordsFail) {
  const std::string good = irapBinary(Header{});
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"markers that disagree", withInt(good, 144, 12),
       "the markers of record 5 disagree: 16 at byte 124, 12 at byte 144"},
      {"cut inside a value", good.substr(0, 160),
       "record 6 at byte 148 announces 16 bytes between its markers, but the file ends after "
       "160 bytes"},
      {"a row short", good.substr(0, 148),
       "found 8 values, the header announces 12 (4 columns x 3 rows)"},
  };
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The open through the pipe succeeds. Asking for the last node, 11, makes the reader cross
    // every value record, where the fault is found.
    PipeFile pipe(c.bytes);
    const auto grid = openAt(pipe.path(), buffers);
    std::vector<NodeValue> out;
    expectRefusal([&] { grid->readNodes({0, 11}, out); }, pipe.path(), 0, c.message);
  }
}

}  // namespace
}  // namespace borehole
