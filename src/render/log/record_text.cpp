/*
 * Small text rules shared by the log writers: CSV quoting, JSON string escaping through
 * nlohmann::json, and padding measured in UTF-8 characters rather than bytes.
 */
#include "render/log/record_text.h"

#include <nlohmann/json.hpp>

namespace borehole {

std::string csvField(std::string_view text) {
  // Text without a comma, quote, CR or LF is kept as it is; otherwise each quote is doubled, so
  // a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string jsonText(std::string_view text) {
  using json = nlohmann::json;
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::size_t displayWidth(const std::string& text) {
  std::size_t width = 0;
  for (const char c : text) {
    // Only bytes of the form 10xxxxxx are skipped, so two-byte "é" counts as one.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

std::string pad(const std::string& text, std::size_t width, bool right) {
  const std::size_t used = displayWidth(text);
  const std::string fill(width > used ? width - used : 0, ' ');
  return right ? fill + text : text + fill;
}

}  // namespace borehole
