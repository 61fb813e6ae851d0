// Test support for the grid formats: the source grid every fixture of
// data/formats/ was made from, little-endian bytes for generated binary
// grids, and a pipe to read them through.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "grid/grid_source.h"
#include "support/temp_file.h"

namespace borehole {

inline std::string formatFixture(const std::string& name) {
  return std::string(BOREHOLE_TEST_DATA) + "/formats/" + name;
}

// formats/source.grd: 4 columns from X 1000 to 1300, 3 rows from Y 2000 to
// 2200; node k = row * 4 + column; node 5 is blank.
constexpr int32_t kSourceNodes = 12;
constexpr double kSourceValues[kSourceNodes] = {10.1, 11.2, 12.3,       13.4, 20.5,  1.70141e38,
                                                22.7, 23.8, 30.9,       31.05, 32.15, 33.25};
constexpr int32_t kSourceBlank = 5;
// Its lattice, as every node-registered format gives it.
const GridLattice kSourceLattice{4, 3, 1000, 1300, 2000, 2200};

inline std::vector<int32_t> allNodes(int32_t count) {
  std::vector<int32_t> nodes;
  for (int32_t k = 0; k < count; ++k) nodes.push_back(k);
  return nodes;
}

inline std::vector<NodeValue> readAll(GridSource& grid) {
  std::vector<NodeValue> out;
  grid.readNodes(allNodes(static_cast<int32_t>(grid.lattice().nodeCount())), out);
  return out;
}

// The value of every node of the grid that open (path, buffers) makes of a
// file holding text.
template <class Open>
std::vector<double> valuesOfText(const std::string& text, Open open) {
  TempFile file(text);
  ReadBuffers buffers;
  const auto grid = open(file.path(), buffers);
  std::vector<double> values;
  for (const NodeValue& v : readAll(*grid)) values.push_back(v.value);
  return values;
}

// Checks that grid, a conversion of formats/source.grd named format, gives
// the source's lattice and blanks node 5 alone; its values are returned for
// the format's own checks, each as the source's value, or as the nearest
// float where floatValues (the float formats).
inline std::vector<NodeValue> expectTheSource(GridSource& grid, const std::string& format,
                                              bool floatValues) {
  EXPECT_EQ(grid.formatName(), format);
  EXPECT_EQ(grid.lattice(), kSourceLattice);
  const std::vector<NodeValue> values = readAll(grid);
  EXPECT_EQ(values.size(), 12u);
  for (int32_t k = 0; k < kSourceNodes && static_cast<std::size_t>(k) < values.size(); ++k) {
    SCOPED_TRACE(k);
    const NodeValue& v = values[static_cast<std::size_t>(k)];
    EXPECT_EQ(grid.isBlank(v.value), k == kSourceBlank);
    if (k == kSourceBlank) continue;
    const double source = kSourceValues[k];
    EXPECT_EQ(v.value, floatValues ? static_cast<double>(static_cast<float>(source)) : source);
  }
  return values;
}

// Little-endian fields appended in order.
class Bytes {
public:
  Bytes& text(const char* s) { bytes_ += s; return *this; }
  Bytes& i16(int16_t v) { return put(&v, 2); }
  Bytes& i32(int32_t v) { return put(&v, 4); }
  Bytes& u32(uint32_t v) { return put(&v, 4); }
  Bytes& f32(float v) { return put(&v, 4); }
  Bytes& f64(double v) { return put(&v, 8); }
  Bytes& raw(const std::string& s) { bytes_ += s; return *this; }
  const std::string& str() const { return bytes_; }

private:
  Bytes& put(const void* v, std::size_t n) {  // the test machines are little-endian
    bytes_.append(static_cast<const char*>(v), n);
    return *this;
  }
  std::string bytes_;
};

// Bytes waiting in a pipe, read through the path /dev/fd/N: a file that is
// not regular, read in sequence only. Up to the pipe's 64 KiB.
class PipeFile {
public:
  explicit PipeFile(const std::string& bytes) {
    if (::pipe(fds_) != 0) std::abort();
    if (::write(fds_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      std::abort();
    }
    ::close(fds_[1]);
    path_ = "/dev/fd/" + std::to_string(fds_[0]);
  }
  ~PipeFile() { ::close(fds_[0]); }
  PipeFile(const PipeFile&) = delete;
  PipeFile& operator=(const PipeFile&) = delete;
  const std::string& path() const { return path_; }

private:
  int fds_[2];
  std::string path_;
};

}  // namespace borehole
