/*
 * Shared SVG helpers: the XML prolog and root element with a viewBox matching its size, conversion
 * of 0..1 colour components to #rrggbb, and escaping of text into valid UTF-8 XML character data.
 * xmlText steps through the text with utf8Length, so each valid sequence is copied whole and each
 * invalid byte becomes one U+FFFD.
 */
#include "render/svg/svg_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace borehole {
namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 when none starts
// there (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t utf8Length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) {
    // A byte past the end reads as 0. It fails the continuation test, so a sequence cut off at the
    // end gets length 0.
    return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
  };
  const unsigned c = byte(i);
  if (c < 0x80) return 1;
  auto continuation = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
  // The C0 and C1 lead bytes are left out because they could only encode ASCII in an overlong
  // form.
  if (c >= 0xC2 && c <= 0xDF) return continuation(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned c1 = byte(i + 1);
    // After E0, a second byte below A0 would be overlong; after ED, A0 or above would encode a
    // surrogate.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return 0;
    return continuation(i + 1) && continuation(i + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned c1 = byte(i + 1);
    // After F0, a second byte below 90 would be overlong; after F4, 90 or above would exceed
    // U+10FFFF.
    if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return 0;
    return continuation(i + 1) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

void writeSvgOpening(std::ostream& out, std::size_t width, std::size_t height) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << width
      << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n";
}

int colourByte(float intensity) {
  const float clamped = std::clamp(intensity, 0.0f, 1.0f);
  // Out-of-range components are clamped first; e.g. 0.5 gives 127.5, rounded to 128, written as
  // "80".
  return static_cast<int>(std::lround(static_cast<double>(clamped) * 255.0));
}

std::string hexColour(const Colour& colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colourByte(colour.red),
                colourByte(colour.green), colourByte(colour.blue));
  return text;
}

std::string xmlText(const std::string& text) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8Length(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    // XML 1.0 allows no control characters besides tab, LF and CR. An invalid byte is replaced and
    // skipped one byte at a time; e.g. "\xC3(" becomes U+FFFD followed by "(".
    if (n == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
      out += kReplacement;
      i += n == 0 ? 1 : n;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // Quotes are escaped too, so the same text can also go inside an attribute value.
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.append(text, i, n);
    }
    i += n;
  }
  return out;
}

}  // namespace borehole
