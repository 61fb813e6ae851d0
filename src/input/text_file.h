// Loading an input file's text in one read, as both readers take it: up to
// the first TAB, with each CR LF pair turned into one LF.
#pragma once

#include <cstddef>
#include <string>

namespace borehole {

// Whether the text stops at the first TAB, as the two input formats want,
// or keeps it, as a list of locations may hold TABs between its numbers.
enum class TabHandling { cut, keep };

struct TextInfo {
  bool cutAtTab = false;  // the file holds a TAB and the text stops there
  int tabLine = 0;        // the line of that TAB (1-based), when cut
};

// Replaces text with the content of the file at path, up to and not
// including its first TAB, and drops the CR of every CR LF pair. The
// string's capacity is reused, so a reader that loads many files allocates
// once for the largest. Throws InputError naming the path, with the system's
// reason, when the file cannot be opened or read (a directory included).
TextInfo readText(const char* path, std::string& text,
                  TabHandling tabs = TabHandling::cut);

// The 1-based line that holds text[pos]: one more than the LFs before it.
int lineAt(const std::string& text, std::size_t pos);

// At most maxChars of text starting at pos, up to the line's end, for
// quoting in a message; non-printing bytes are shown as '?'.
std::string excerpt(const char* first, const char* last,
                    std::size_t maxChars = 40);

}  // namespace borehole
