/*
 * Shows a progress line on standard error while a project's grids are read. The constructor stats
 * each slice's grid, and the line shows only on a terminal when the total exceeds kShowFrom.
 * attach gives ReadBuffers a callback that turns each grid's running byte count into a total over
 * all grids. readGrids wraps one read with such a line and clears it afterwards.
 */
#include "progress_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "core/text_format.h"

namespace borehole {
namespace {

// 2 << 30 is 2147483648 bytes; the total must exceed it.
constexpr int64_t kShowFrom = int64_t{2} << 30;  // about 2 GB

}  // namespace

ProgressLine::ProgressLine(const Project& project) : grids_(project.slices.size()) {
  // Off a terminal sizes_ stays empty and shown_ false, so attach installs nothing.
  if (::isatty(STDERR_FILENO) == 0) return;
  for (const Slice& slice : project.slices) {
    struct stat info {};
    const bool regular = ::stat(slice.gridPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    // A grid that cannot be stat'd or is no regular file adds 0 to the total.
    sizes_.push_back(regular ? info.st_size : 0);
    total_ += sizes_.back();
  }
  shown_ = total_ > kShowFrom;
  start_ = std::chrono::steady_clock::now();
}

ProgressLine::~ProgressLine() { finish(); }

void ProgressLine::attach(ReadBuffers& buffers) {
  if (shown_) buffers.progress = [this](int64_t bytes) { update(bytes); };
}

void ProgressLine::update(int64_t bytesOfGrid) {
  // A count below the last one, or any count after a grid read whole, is
  // the next grid's.
  const bool whole = grid_ < sizes_.size() && last_ >= sizes_[grid_] && last_ > 0;
  // For example, with sizes 50 and 100, counts 30 then 50 fill grid 0; a next count of 80 is no
  // drop, but grid 0 is whole, so done_ becomes 50 and the line reads 130.
  if (bytesOfGrid < last_ || (whole && bytesOfGrid != last_)) {
    done_ += last_;
    ++grid_;
  }
  last_ = bytesOfGrid;
  const int64_t read = done_ + bytesOfGrid;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(read) / seconds / 1e6 : 0;
  std::fprintf(stderr, "\rreading grids: %s of %s, grid %zu of %zu, %.0f MB/s\033[K",
               gigabytes(read).c_str(), gigabytes(total_).c_str(),
               std::min(grid_ + 1, grids_), grids_, rate);
  std::fflush(stderr);
}

void ProgressLine::finish() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  // Once cleared, the destructor's call does nothing.
  shown_ = false;
}

Borehole readGrids(const Project& project, bool network,
                   const std::function<Borehole(ReadBuffers&)>& read,
                   std::shared_ptr<HeldGrids> held) {
  ReadBuffers buffers;
  buffers.network = network;
  buffers.held = std::move(held);
  ProgressLine progress(project);
  progress.attach(buffers);
  Borehole borehole = read(buffers);
  // If read throws, the destructor clears the line instead.
  progress.finish();
  return borehole;
}

Borehole readGrids(const Project& project, std::size_t count,
                   const std::function<Location(std::size_t)>& locationAt, Method method,
                   bool network, std::shared_ptr<HeldGrids> held) {
  return readGrids(
      project, network,
      [&](ReadBuffers& buffers) {
        return readBorehole(project, count, locationAt, method, buffers);
      },
      std::move(held));
}

}  // namespace borehole
