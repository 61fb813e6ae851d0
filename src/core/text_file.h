// Loading an input file's text, as both readers take it: up to the first
// TAB, with each CR LF pair turned into one LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/input_error.h"

namespace borehole {

struct TextInfo {
  bool cutAtTab = false;  // the file holds a TAB and the text stops there
  int tabLine = 0;        // the line of that TAB (1-based), when cut
};

// A file's text in memory. Unlike a string it is never filled with zeros
// before the read, and its room is kept from one text to the next, so a
// reader that loads many allocates once for the largest.
class TextBuffer {
public:
  const char* data() const { return data_.get(); }
  char* data() { return data_.get(); }
  std::size_t size() const { return size_; }

  // Makes room for n bytes and sets the size to n; the first keep bytes are
  // kept, the rest is left unset.
  void resize(std::size_t n, std::size_t keep = 0);

private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The most a project file or a list of locations may hold: far beyond any
// real one, and small enough that a device or an endless pipe given in its
// place is refused at once, with bounded memory.
constexpr std::size_t kTextFileLimit = std::size_t{64} << 20;  // 64 MiB

// The refusals of a file beyond maxBytes, as every reader of a text file
// words them: by its size, a regular file's before anything is read ("the
// file holds 70000000 bytes, more than the 64 MiB (67108864 bytes)
// allowed"), and once more than maxBytes have come ("the file holds more
// than the 64 MiB (67108864 bytes) allowed: reading stopped there").
InputError fileTooLarge(const std::string& label, std::size_t size, std::size_t maxBytes);
InputError readPastLimit(const std::string& label, std::size_t maxBytes);

// Replaces text with the content of the file at path, up to and not
// including its first TAB, and drops the CR of every CR LF pair. Throws
// InputError naming the path, with the system's reason, when the file
// cannot be opened or read (a directory included), and when it holds more
// than maxBytes: a regular file before anything is read, a pipe or a
// device once maxBytes + 1 bytes have come, the room taken never beyond that.
TextInfo readText(const char* path, std::string& text, std::size_t maxBytes);

// Takes text already in memory as readText takes a file's: copies it into
// buffer, cuts it at the first TAB and drops the CR of every CR LF pair.
TextInfo takeText(const char* data, std::size_t size, TextBuffer& buffer);

// Where both input formats stop reading a text: at its first TAB. size is
// cut there when the text holds one, and the result says on which line.
TextInfo textBeforeTab(const char* text, std::size_t& size);

// The 1-based line that holds text[pos]: one more than the LFs before it.
int lineAt(const char* text, std::size_t size, std::size_t pos);
// The last line that holds anything, where a text that ends too soon ends.
int lastLine(const char* text, std::size_t size);

// At most maxChars of text from first, up to the line's end, for quoting in
// a message; bytes that do not print are shown as '?'.
std::string excerpt(const char* first, const char* last,
                    std::size_t maxChars = 40);

// The excerpt of text between single quotes, as every message quotes what
// it found: 'east', 'a very long field that runs on and o...'.
std::string quotedExcerpt(const char* first, const char* last);
inline std::string quotedExcerpt(std::string_view text) {
  return quotedExcerpt(text.data(), text.data() + text.size());
}

}  // namespace borehole
