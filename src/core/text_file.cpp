#include "core/text_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/input_error.h"
#include "core/posix_file.h"

namespace borehole {
namespace {

// The limit in a message: "64 MiB (67108864 bytes)", or the bytes alone.
std::string limitText(std::size_t maxBytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::string bytes = std::to_string(maxBytes) + " bytes";
  if (maxBytes % kMiB != 0) return bytes;
  return std::to_string(maxBytes / kMiB) + " MiB (" + bytes + ")";
}

InputError outOfMemory(const std::string& label, std::size_t bytes) {
  return InputError(label, 0, "cannot read: not enough memory for its " +
                                 std::to_string(bytes) + " bytes");
}

// A regular file of known size. The text is what was there to read; a file
// that grows meanwhile is read on to its end, or to maxBytes.
std::size_t readRegular(int fd, const std::string& label, TextBuffer& text, std::size_t size,
                        std::size_t maxBytes) {
  // One byte more than the file holds, to see whether it grew.
  text.resize(size + 1);
  std::size_t got = readFull(fd, text.data(), size + 1, label);
  while (got == text.size()) {
    if (got > maxBytes) throw readPastLimit(label, maxBytes);
    text.resize(got + 65536, got);
    got += readFull(fd, text.data() + got, 65536, label);
  }
  return got;
}

// A pipe or a device: read until its end, or until it holds more than
// maxBytes. The room grows by doubling, never beyond maxBytes + 1.
std::size_t readStream(int fd, const std::string& label, TextBuffer& text, std::size_t maxBytes) {
  const std::size_t most = maxBytes + 1;
  std::size_t got = 0;
  try {
    text.resize(std::min<std::size_t>(65536, most));
    for (;;) {
      if (got > maxBytes) throw readPastLimit(label, maxBytes);
      if (got == text.size()) {
        const std::size_t room = text.size() <= most / 2 ? text.size() * 2 : most;
        text.resize(room, got);
      }
      const std::size_t n = readSome(fd, text.data() + got, text.size() - got, label);
      if (n == 0) return got;
      got += n;
    }
  } catch (const std::bad_alloc&) {
    throw outOfMemory(label, got);
  }
}

// Removes the CR of each CR LF pair in place; a lone CR stays. The new size.
std::size_t dropCrBeforeLf(char* data, std::size_t size) {
  const void* firstCr = std::memchr(data, '\r', size);
  if (firstCr == nullptr) return size;
  std::size_t out = static_cast<std::size_t>(static_cast<const char*>(firstCr) - data);
  for (std::size_t in = out; in < size; ++in) {
    if (data[in] == '\r' && in + 1 < size && data[in + 1] == '\n') continue;
    data[out++] = data[in];
  }
  return out;
}

// The TAB cut and the CR LF pairs, on the first size bytes of text.
TextInfo finishText(TextBuffer& text, std::size_t size) {
  const TextInfo result = textBeforeTab(text.data(), size);
  text.resize(dropCrBeforeLf(text.data(), size), size);
  return result;
}

// Replaces text with the file's, as readText describes.
TextInfo readInto(const char* path, TextBuffer& text, std::size_t maxBytes) {
  const std::string label = path;
  const InputFile file = openInput(path, label);
  const bool regular = file.regular() && file.info.st_size > 0;
  const auto size = static_cast<std::size_t>(regular ? file.info.st_size : 0);
  if (size > maxBytes) throw fileTooLarge(label, size, maxBytes);
  std::size_t got = 0;
  if (regular) {
    try {
      got = readRegular(file.fd.get(), label, text, size, maxBytes);
    } catch (const std::bad_alloc&) {
      throw outOfMemory(label, size);
    }
  } else {
    got = readStream(file.fd.get(), label, text, maxBytes);
  }
  return finishText(text, got);
}

}  // namespace

InputError fileTooLarge(const std::string& label, std::size_t size, std::size_t maxBytes) {
  return InputError(label, 0, "the file holds " + std::to_string(size) + " bytes, more than the " +
                                  limitText(maxBytes) + " allowed");
}

InputError readPastLimit(const std::string& label, std::size_t maxBytes) {
  return InputError(label, 0, "the file holds more than the " + limitText(maxBytes) +
                                  " allowed: reading stopped there");
}

void TextBuffer::resize(std::size_t n, std::size_t keep) {
  // Always some room, so that data() never is null, not even for no text.
  if (n > capacity_ || !data_) {
    const std::size_t room = std::max<std::size_t>(n, 1);
    std::unique_ptr<char[]> bigger(new char[room]);
    if (keep > 0) std::memcpy(bigger.get(), data_.get(), std::min(keep, size_));
    data_ = std::move(bigger);
    capacity_ = room;
  }
  size_ = n;
}

TextInfo readText(const char* path, std::string& text, std::size_t maxBytes) {
  TextBuffer buffer;
  const TextInfo info = readInto(path, buffer, maxBytes);
  text.assign(buffer.data(), buffer.size());
  return info;
}

TextInfo takeText(const char* data, std::size_t size, TextBuffer& buffer) {
  buffer.resize(size);
  if (size > 0) std::memcpy(buffer.data(), data, size);
  return finishText(buffer, size);
}

TextInfo textBeforeTab(const char* text, std::size_t& size) {
  TextInfo result;
  const void* tab = std::memchr(text, '\t', size);
  if (tab != nullptr) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(tab) - text);
    result.cutAtTab = true;
    result.tabLine = lineAt(text, size, at);
    size = at;
  }
  return result;
}

int lineAt(const char* text, std::size_t size, std::size_t pos) {
  pos = std::min(pos, size);
  return 1 + static_cast<int>(std::count(text, text + pos, '\n'));
}

int lastLine(const char* text, std::size_t size) {
  return lineAt(text, size, size > 0 ? size - 1 : 0);
}

std::string excerpt(const char* first, const char* last, std::size_t maxChars) {
  std::string shown;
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

std::string quotedExcerpt(const char* first, const char* last) {
  return "'" + excerpt(first, last) + "'";
}

}  // namespace borehole
