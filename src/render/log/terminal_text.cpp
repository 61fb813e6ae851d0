/*
 * Escapes text for a terminal table in one pass over its bytes. ASCII controls become \n, \r, \t
 * or \xHH. A UTF-8 sequence with a valid lead and continuation bytes is copied whole, unless it
 * encodes a C1 control. A lone high byte is escaped only in the C1 range 0x80 to 0x9F.
 */
#include "render/log/terminal_text.h"

namespace borehole {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that opens text[i], or 0 when none does
// (an ASCII byte, a stray continuation byte, a sequence cut short).
std::size_t sequenceAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // Leads 0xC0, 0xC1, 0xF5 and above, and any continuation byte 0x80 to 0xBF, give 0.
  const std::size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return 0;
  }
  return n;
}

void appendHex(std::string& out, const char* prefix, unsigned char c) {
  static const char kDigits[] = "0123456789abcdef";
  out += prefix;
  out += kDigits[c >> 4];
  out += kDigits[c & 0xF];
}

}  // namespace

std::string terminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r' || c == '\t') {
      out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      appendHex(out, "\\x", c);
      ++i;
    } else if (c < 0x80) {
      out += text[i++];
    } else if (const std::size_t n = sequenceAt(text, i)) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if (c == 0xC2 && second <= 0x9F) {
        appendHex(out, "\\u00", second);
      } else {
        out.append(text, i, n);
      }
      i += n;
    } else {
      // A byte that opens no sequence: 0x80 to 0x9F would act as a C1 control if a terminal took
      // it alone, so it is escaped; 0xA0 and above is copied unchanged.
      if (c <= 0x9F) {
        appendHex(out, "\\x", c);
      } else {
        out += text[i];
      }
      ++i;
    }
  }
  return out;
}

}  // namespace borehole
