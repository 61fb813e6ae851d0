// What the readers of a stack of grids share: the memory a grid is streamed
// through, kept from one grid to the next, the progress hook, whether grids
// may lie on the network, and the grids of the run that cannot be read
// twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace borehole {

class HeldGrids;

// The room that readers stream a file through, kept from one grid to the
// next so that a stack of grids allocates it once; one slot per thread.
class ReadBuffers {
public:
  // At least size bytes in slot 0 or 1, aligned to 64; the content is not
  // kept. Throws std::bad_alloc.
  char* get(int slot, std::size_t size);

  // When set, a streaming reader calls it now and then (no more than ten
  // times a second, and once at the end of each grid) with the bytes of the
  // current grid read so far, from the thread that called readNodes.
  std::function<void(int64_t bytesRead)> progress;

  // Whether a grid's path may name GDAL's network file systems (/vsicurl/,
  // /vsis3/, ...), as --allow-network asks: else such a path is refused,
  // and GDAL makes no request whatever a file names.
  bool network = false;

  // When set, a grid that is no regular file is held in memory as it is
  // read, and every later reading of it through the same HeldGrids reads
  // those bytes (held_grids.h): set by a run that reads its grids more than
  // once. Else such a grid is streamed, and can be read once only.
  std::shared_ptr<HeldGrids> held;

private:
  struct Free {
    void operator()(char* p) const;
  };
  std::unique_ptr<char, Free> data_[2];
  std::size_t size_[2] = {0, 0};
};

}  // namespace borehole
