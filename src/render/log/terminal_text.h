// Text as the table shows it on a terminal: a name may hold any byte, but
// none of it may move the cursor, colour the screen or start a line.
#pragma once

#include <string>
#include <string_view>

namespace borehole {

// text with each control character written out: LF, CR and TAB as \n, \r
// and \t, the other C0 controls and DEL as \xHH (\x1b), the C1 controls
// as \u0080 ... \u009f when written as UTF-8, and as \xHH when they stand
// alone as bytes. Everything else, bytes that are not UTF-8 included, is
// kept as it is.
std::string terminalText(std::string_view text);

}  // namespace borehole
