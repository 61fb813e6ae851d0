#include "support/whole_text.h"

#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "core/input_error.h"
#include "core/posix_file.h"

namespace borehole {
namespace {

// Files at least this large are read by two threads.
constexpr std::size_t kParallelBytes = std::size_t{8} << 20;

// A regular file of known size: both halves at once when it is large. The
// text is what was there to read; a file that grows meanwhile is read on
// to its end.
std::size_t readRegular(int fd, const std::string& label, TextBuffer& text, std::size_t size) {
  // One byte more than the file holds, to see whether it grew.
  text.resize(size + 1);
  const std::size_t half = size >= kParallelBytes ? size / 2 : size;
  std::size_t second = 0;
  std::exception_ptr secondError;
  auto readSecond = [&] {
    try {
      second = readFullAt(fd, text.data() + half, size - half, static_cast<int64_t>(half), label);
    } catch (...) {
      secondError = std::current_exception();
    }
  };
  std::thread worker;
  if (half < size) {
    try {
      worker = std::thread(readSecond);
    } catch (const std::system_error&) {
      readSecond();
    }
  }
  std::size_t first = 0;
  try {
    first = readFullAt(fd, text.data(), half, 0, label);
  } catch (...) {
    if (worker.joinable()) worker.join();
    throw;
  }
  if (worker.joinable()) worker.join();
  if (secondError) std::rethrow_exception(secondError);
  // A file that shrank: the text ends where the first gap begins.
  if (first < half) return first;
  std::size_t got = half + second;
  for (std::size_t chunk = 1; got == text.size(); chunk = 65536) {
    text.resize(got + chunk, got);
    got += readFullAt(fd, text.data() + got, chunk, static_cast<int64_t>(got), label);
  }
  return got;
}

// A pipe or a device: read until its end, the room doubling as it fills.
std::size_t readStream(int fd, const std::string& label, TextBuffer& text) {
  std::size_t got = 0;
  text.resize(65536);
  while (const std::size_t n = readSome(fd, text.data() + got, text.size() - got, label)) {
    got += n;
    if (got == text.size()) text.resize(2 * got, got);
  }
  return got;
}

TextInfo cutAtTab(TextBuffer& text, std::size_t size) {
  const TextInfo info = textBeforeTab(text.data(), size);
  text.resize(size, size);
  return info;
}

}  // namespace

TextInfo readWholeText(const char* path, TextBuffer& text) {
  const std::string label = path;
  const InputFile file = openInput(path, label);
  const bool regular = file.regular() && file.info.st_size > 0;
  const auto size = static_cast<std::size_t>(regular ? file.info.st_size : 0);
  std::size_t got = 0;
  try {
    got = regular ? readRegular(file.fd.get(), label, text, size)
                  : readStream(file.fd.get(), label, text);
  } catch (const std::bad_alloc&) {
    throw InputError(path, 0, "cannot read: not enough memory for its " +
                                  std::to_string(regular ? size : text.size()) + " bytes");
  }
  return cutAtTab(text, got);
}

TextInfo takeWholeText(const char* data, std::size_t size, TextBuffer& text) {
  text.resize(size);
  if (size > 0) std::memcpy(text.data(), data, size);
  return cutAtTab(text, size);
}

}  // namespace borehole
