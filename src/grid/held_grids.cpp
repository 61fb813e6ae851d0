/*
 * Keeps a grid that is not a regular file readable more than once by copying its bytes into 1 MiB
 * blocks as they are first read. HeldBytes::read, under its mutex, serves the bytes already held
 * and calls takeMore for more. readAt copies without a lock once the file is complete. HeldGrids
 * keys each holding by device and inode, so two paths naming one FIFO share the same bytes. A
 * holding is refused once it passes its limit.
 */
#include "grid/held_grids.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "core/input_error.h"

namespace borehole {
namespace {

// What a file that is no regular file is, as a refusal names it.
std::string kindOf(const struct stat& info) {
  if (S_ISFIFO(info.st_mode)) return "a pipe";
  if (S_ISCHR(info.st_mode)) return "a character device";
  if (S_ISBLK(info.st_mode)) return "a block device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "no regular file";
}

// The limit in a message: "1024 MiB (1073741824 bytes)", or the bytes alone.
std::string limitText(std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::string bytes = std::to_string(limit) + " bytes";
  // With a limit of 1 << 30 the text is "1024 MiB (1073741824 bytes)"; with a limit of 1000 it is
  // "1000 bytes".
  if (limit % kMiB != 0) return bytes;
  return std::to_string(limit / kMiB) + " MiB (" + bytes + ")";
}

}  // namespace

HeldBytes::HeldBytes(std::string path, InputFile file, std::size_t limit)
    : path_(std::move(path)), kind_(kindOf(file.info)), fd_(std::move(file.fd)), limit_(limit) {}

InputError HeldBytes::tooLarge() const {
  return InputError(path_, 0,
                    "the grid is " + kind_ +
                        ", which can be read only once, and the run reads its grids more "
                        "than once: such a grid is held in memory, and this one holds more "
                        "than the " + limitText(limit_) + " allowed: give it as a regular file");
}

bool HeldBytes::takeMore() {
  if (complete_) return false;
  // Once the limit has been passed, every later call refuses again rather than reading on.
  if (size_ > limit_) throw tooLarge();
  // A new block is allocated only when the last one is full. For example, at size_ of exactly 2
  // MiB with two blocks, a third is added.
  if (size_ == blocks_.size() * kBlock) {
    try {
      blocks_.emplace_back(new char[kBlock]);
    } catch (const std::bad_alloc&) {
      throw InputError(path_, 0, "cannot read: not enough memory to hold more than its first " +
                                     std::to_string(size_) + " bytes");
    }
  }
  const std::size_t within = size_ % kBlock;
  // One byte past the limit tells a grid beyond it from one that ends there.
  const std::size_t room = std::min(kBlock - within, limit_ + 1 - size_);
  const std::size_t got = readSome(fd_.get(), blocks_.back().get() + within, room, path_);
  if (got == 0) {
    complete_ = true;
    // The descriptor is closed as soon as the file ends. From then on the blocks are the only copy
    // of the bytes.
    fd_ = Descriptor();
    return false;
  }
  size_ += got;
  if (size_ > limit_) throw tooLarge();
  return true;
}

std::size_t HeldBytes::copyOut(char* out, std::size_t n, std::size_t offset) const {
  std::size_t done = 0;
  // Copying stops at size_, so a request that runs past the held bytes returns fewer bytes.
  while (done < n && offset + done < size_) {
    const std::size_t at = offset + done;
    const std::size_t within = at % kBlock;
    // Each copy is bounded by the bytes still wanted, the room left in the current block, and the
    // bytes held.
    const std::size_t take = std::min({n - done, kBlock - within, size_ - at});
    std::memcpy(out + done, blocks_[at / kBlock].get() + within, take);
    done += take;
  }
  return done;
}

std::size_t HeldBytes::read(char* out, std::size_t n, int64_t offset) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto from = static_cast<std::size_t>(offset);
  std::size_t done = 0;
  while (done < n) {
    // Because from + done < size_ here, copyOut returns at least one byte, so the loop always
    // advances. takeMore returning false at the file's end is the only other way out.
    if (from + done < size_) {
      done += copyOut(out + done, n - done, from + done);
    } else if (!takeMore()) {
      break;
    }
  }
  return done;
}

std::size_t HeldBytes::readAt(char* out, std::size_t n, int64_t offset) const {
  // Takes no lock. The header restricts this to complete bytes, when blocks_ and size_ no longer
  // change.
  return copyOut(out, n, static_cast<std::size_t>(offset));
}

void HeldBytes::takeRest() {
  const std::lock_guard<std::mutex> lock(mutex_);
  while (takeMore()) {
  }
}

std::shared_ptr<HeldBytes> HeldGrids::find(const std::string& path) const {
  struct stat info {};
  // stat follows the path, so any name for the same pipe or device finds the same entry. A regular
  // file, or one that cannot be stat'ed, is never looked up.
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return nullptr;
  for (const Entry& entry : held_) {
    if (entry.device == info.st_dev && entry.inode == info.st_ino) return entry.bytes;
  }
  return nullptr;
}

std::shared_ptr<HeldBytes> HeldGrids::hold(const std::string& path, InputFile file) {
  const Entry entry{file.info.st_dev, file.info.st_ino,
                    std::make_shared<HeldBytes>(path, std::move(file), limit_)};
  held_.push_back(entry);
  return entry.bytes;
}

void HeldGrids::takeRest() {
  for (const Entry& entry : held_) entry.bytes->takeRest();
}

bool HeldGrids::nameOneFileTwice(const std::vector<std::string>& paths) {
  std::vector<std::pair<dev_t, ino_t>> seen;
  for (const std::string& path : paths) {
    struct stat info {};
    // Regular files and paths that cannot be stat'ed are left out, because only files that cannot
    // be read twice matter here.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
    const std::pair<dev_t, ino_t> file{info.st_dev, info.st_ino};
    if (std::find(seen.begin(), seen.end(), file) != seen.end()) return true;
    seen.push_back(file);
  }
  return false;
}

}  // namespace borehole
