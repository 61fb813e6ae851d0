/*
 * Loads a file's whole text into the caller's string with open, fstat and read, growing the buffer
 * until read returns 0, then cuts it at the first TAB when asked and turns each CR LF into LF. The
 * TAB cut runs before the CR removal, so the reported TAB line counts LFs in the raw bytes, which
 * CRs do not change. lineAt and excerpt serve the messages that quote a place in that text.
 */
#include "input/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "input/input_error.h"

namespace borehole {
namespace {

std::string systemReason(int error) { return std::strerror(error); }

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  // Runs on every exit, thrown or not; a descriptor below 0, from a failed open, is not closed.
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Removes the CR of each CR LF pair in place; a lone CR stays.
void dropCrBeforeLf(std::string& text) {
  char* data = text.data();
  const std::size_t size = text.size();
  const void* firstCr = std::memchr(data, '\r', size);
  if (firstCr == nullptr) return;
  // Compaction starts at the first CR, since the bytes before it already sit in place; out never
  // passes in, so writing in place never overwrites an unread byte. For example, "a\r\nb" becomes
  // "a\nb" and the size goes from 4 to 3.
  std::size_t out = static_cast<std::size_t>(static_cast<const char*>(firstCr) - data);
  for (std::size_t in = out; in < size; ++in) {
    // A CR as the last byte has no LF after it and is kept.
    if (data[in] == '\r' && in + 1 < size && data[in + 1] == '\n') continue;
    data[out++] = data[in];
  }
  text.resize(out);
}

}  // namespace

TextInfo readText(const char* path, std::string& text, TabHandling tabs) {
  Descriptor file{::open(path, O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    throw InputError(path, 0, "cannot open: " + systemReason(errno));
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    throw InputError(path, 0, "cannot read: " + systemReason(errno));
  }
  if (S_ISDIR(info.st_mode)) {
    throw InputError(path, 0, "cannot read: it is a directory, not a file");
  }

  // Size the buffer from the file when it has a size, then read until the
  // end, so that pipes and files that grow are read whole too.
  std::size_t size = 0;
  // The extra byte lets a file that has not grown end with a read of 0 without a doubling: a
  // 100-byte file gets 101 bytes, the first read fills 100 and the second returns 0 into the spare
  // byte.
  std::size_t chunk = S_ISREG(info.st_mode) && info.st_size > 0
                          ? static_cast<std::size_t>(info.st_size) + 1
                          : 65536;
  text.resize(chunk);
  for (;;) {
    // The buffer doubles only when full, so a pipe or a growing file costs a logarithmic number of
    // resizes.
    if (size == text.size()) text.resize(text.size() * 2);
    const ssize_t got = ::read(file.fd, text.data() + size, text.size() - size);
    if (got < 0) {
      // A read cut short by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      throw InputError(path, 0, "cannot read: " + systemReason(errno));
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  text.resize(size);

  TextInfo result;
  const void* tab =
      tabs == TabHandling::cut ? std::memchr(text.data(), '\t', size) : nullptr;
  if (tab != nullptr) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(tab) - text.data());
    result.cutAtTab = true;
    result.tabLine = lineAt(text, at);
    text.resize(at);
  }
  dropCrBeforeLf(text);
  return result;
}

int lineAt(const std::string& text, std::size_t pos) {
  pos = std::min(pos, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

std::string excerpt(const char* first, const char* last, std::size_t maxChars) {
  std::string shown;
  // Stops at the line's end or at a NUL; the "..." is added only when a further byte would have
  // been shown past maxChars.
  for (const char* p = first; p != last && *p != '\n' && *p != '\0'; ++p) {
    if (shown.size() == maxChars) {
      shown += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(*p);
    shown += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  return shown;
}

}  // namespace borehole
