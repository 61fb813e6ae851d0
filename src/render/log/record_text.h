// The small rules of the log's text shared by its writers: a CSV field,
// a JSON string, a table's padding by characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace borehole {

// text as one CSV field: quoted as RFC 4180 asks when it holds a comma, a
// quote or a line break.
std::string csvField(std::string_view text);

// text as a JSON string, as a document's dump writes it: escaped, and each
// byte that is not UTF-8 replaced by U+FFFD.
std::string jsonText(std::string_view text);

// The characters of text, UTF-8 continuation bytes taking no room.
std::size_t displayWidth(const std::string& text);
// text padded with spaces to width characters, on the left when right.
std::string pad(const std::string& text, std::size_t width, bool right);

}  // namespace borehole
