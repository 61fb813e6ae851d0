/*
 * Lets one input be read more than once with the same bytes each time, block by block through a
 * Take callback. A regular file is read again from disk and checked against the size, modification
 * time and BytesHash value recorded by its first complete reading. A pipe or device is read only
 * once, and its bytes are kept in memory and replayed. Either way the byte limit given to the
 * constructor is enforced as the bytes arrive.
 */
#include "core/reread_file.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "core/input_error.h"
#include "core/text_file.h"

namespace borehole {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

// A hash of a file's bytes, eight at a time, enough to tell a file that
// changed between two readings from one that did not.
class BytesHash {
public:
  void add(const char* data, std::size_t n) {
    std::size_t i = 0;
    // Whole 8-byte words come first; memcpy avoids unaligned loads.
    for (; i + 8 <= n; i += 8) {
      uint64_t word;
      std::memcpy(&word, data + i, 8);
      mix(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, data + i, n - i);
    // The 0 to 7 tail bytes are mixed with their count in the top byte, so 3 zero bytes and no
    // bytes hash differently. Because every call mixes a tail, the hash depends on how the bytes
    // are split into calls, and readFullAt's full blocks keep that split the same for the same
    // file.
    mix(tail ^ (uint64_t{n - i} << 56));
  }
  uint64_t value() const { return h_; }

private:
  void mix(uint64_t word) {
    h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 0x243F6A8885A308D3ull;
};

bool sameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

RereadFile::RereadFile(const std::string& path, std::string label, std::size_t maxBytes)
    : file_(openInput(path == "-" ? "/dev/stdin" : path.c_str(), label)),
      label_(std::move(label)),
      maxBytes_(maxBytes) {
  // Only a regular file's size is known before reading; other inputs are held to the limit as they
  // are read.
  if (file_.regular() && static_cast<std::size_t>(file_.info.st_size) > maxBytes_) {
    throw fileTooLarge(label_, static_cast<std::size_t>(file_.info.st_size), maxBytes_);
  }
}

InputError fileChanged(const std::string& label, int line, const std::string& how) {
  return InputError(label, line,
                    "the file changed while it was read (" + how +
                        "): give it once it is written in full");
}

void RereadFile::read(const Take& take) {
  if (file_.regular()) {
    readRegular(take);
  } else {
    readStream(take);
  }
}

void RereadFile::readRegular(const Take& take) {
  // Cheap fstat comparisons of size and modification time come first, before any byte is read
  // again.
  if (complete_) {
    struct stat now {};
    if (::fstat(file_.fd.get(), &now) != 0) throw InputError(label_, 0, "cannot read: " + systemReason(errno));
    if (static_cast<std::size_t>(now.st_size) != size_) {
      throw changed("it held " + std::to_string(size_) + " bytes, now " +
                    std::to_string(now.st_size));
    }
    if (!sameTime(now.st_mtim, changedAt_)) throw changed("it was written to");
  }
  std::vector<char> block(kBlock);
  BytesHash hash;
  std::size_t total = 0;
  for (;;) {
    const std::size_t got =
        readFullAt(file_.fd.get(), block.data(), block.size(), static_cast<int64_t>(total), label_);
    if (got == 0) break;
    total += got;
    // The file may have grown past its size at open, so the limit is checked against the bytes
    // actually read.
    if (total > maxBytes_) throw readPastLimit(label_, maxBytes_);
    // Checked before take, so bytes beyond the first reading's size are never passed on.
    if (complete_ && total > size_) {
      throw changed("it held " + std::to_string(size_) + " bytes, now more");
    }
    hash.add(block.data(), got);
    take(std::string_view(block.data(), got));
  }
  if (complete_) {
    if (total != size_) {
      throw changed("it held " + std::to_string(size_) + " bytes, now " + std::to_string(total));
    }
    if (hash.value() != hash_) throw changed("its bytes are not those read before");
    return;
  }
  size_ = total;
  hash_ = hash.value();
  // The time is the one fstat gave at open, so a write during this first reading is caught on the
  // next.
  changedAt_ = file_.info.st_mtim;
  complete_ = true;
}

void RereadFile::readStream(const Take& take) {
  if (complete_) {
    for (std::size_t at = 0; at < held_.size(); at += kBlock) {
      take(std::string_view(held_).substr(at, kBlock));
    }
    return;
  }
  // begun_ without complete_ means the first reading stopped part way, through a read error, the
  // limit or a throw from take, and the bytes it consumed are gone from the pipe.
  if (begun_) {
    throw InputError(label_, 0,
                     "cannot read again: it is a pipe or a device, and its first reading "
                     "did not finish");
  }
  begun_ = true;
  std::vector<char> block(kBlock);
  while (const std::size_t got = readSome(file_.fd.get(), block.data(), block.size(), label_)) {
    if (held_.size() + got > maxBytes_) {
      // held_'s memory is released before the throw.
      std::string().swap(held_);
      throw readPastLimit(label_, maxBytes_);
    }
    held_.append(block.data(), got);
    take(std::string_view(block.data(), got));
  }
  complete_ = true;
}

}  // namespace borehole
