// A grid file's whole text in memory, as getGRID reads it: every byte, up
// to the first TAB, its CRs kept, since the fields' tokenizer reads CR LF as
// LF itself. The programs never hold a grid whole; the tests' reference
// reader and the benchmarks do.
#pragma once

#include <cstddef>

#include "core/text_file.h"

namespace borehole {

// Replaces text with the file at path, however large; a large regular file
// is read by two threads at once. Throws InputError naming the path, with
// the system's reason, when the file cannot be opened or read (a directory
// included), or its bytes cannot be held.
TextInfo readWholeText(const char* path, TextBuffer& text);

// The same of a text already in memory: copied into text and cut at the
// first TAB.
TextInfo takeWholeText(const char* data, std::size_t size, TextBuffer& text);

}  // namespace borehole
