// What the grid fuzzers share: the input as a file in memory, which the
// readers open by its path, and nodes spread over a lattice to read.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace borehole {

class MemoryFile {
public:
  MemoryFile(const uint8_t* data, std::size_t size) : fd_(memfd_create("fuzz.grd", 0)) {
    if (fd_ < 0 || write(fd_, data, size) != static_cast<ssize_t>(size)) __builtin_trap();
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  const std::string& path() const { return path_; }

private:
  int fd_;
  std::string path_;
};

// The first, the last and parts - 1 nodes evenly between, of count nodes.
inline std::vector<int32_t> someNodes(int64_t count, int64_t parts) {
  std::vector<int32_t> nodes;
  for (int64_t k = 0; k <= parts; ++k) nodes.push_back(static_cast<int32_t>((count - 1) * k / parts));
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

}  // namespace borehole
