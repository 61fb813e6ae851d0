#include "frame/label_layout.h"

#include <cmath>
#include <cstring>

namespace borehole {
namespace {

// The font's ascent and descent as shares of its size, and what each side
// of a box keeps beyond them.
constexpr double kAscent = 0.93, kDescent = 0.24, kPad = 1;

// A character's advance as a share of the size, at or a little over the
// widest of its kind in the font.
double advanceOf(unsigned char c) {
  if (c >= 0x80) return (c & 0xC0) == 0x80 ? 0 : 1.0;
  if (c >= '0' && c <= '9') return 0.64;
  if (std::strchr(" .,:;'|!", c) != nullptr) return 0.34;
  if (std::strchr("ijl", c) != nullptr) return 0.3;
  if (std::strchr("frt()[]-", c) != nullptr) return 0.43;
  if (c == 'm' || c == 'w') return 0.98;
  if (c >= 'a' && c <= 'z') return 0.64;
  if (c == 'I' || c == 'J') return 0.32;
  if (c == 'M' || c == 'W') return 1.0;
  if (c >= 'A' && c <= 'Z') return 0.8;
  if (std::strchr("%@&", c) != nullptr) return 1.0;
  return 0.84;
}

}  // namespace

bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

double textWidth(const std::string& text, double size) {
  double width = 0;
  for (const char c : text) width += advanceOf(static_cast<unsigned char>(c));
  return width * size;
}

Box textBox(const SectionText& text, double size) {
  const double width = textWidth(text.text, size);
  const double start = text.anchor == Anchor::start    ? 0
                       : text.anchor == Anchor::middle ? -width / 2
                                                       : -width;
  // Along the text from start to start + width, across it from the ascent
  // above the baseline to the descent below.
  const double from = start - kPad, to = start + width + kPad;
  const double above = kAscent * size + kPad, below = kDescent * size + kPad;
  if (text.upright) {
    // Turned a quarter left: the text runs up the page, its top faces left.
    return {text.x - above, text.y - to, text.x + below, text.y - from};
  }
  return {text.x + from, text.y - above, text.x + to, text.y + below};
}

bool LabelLayout::fits(const Box& box, const Box& room) const {
  if (box.left < room.left || box.right > room.right || box.top < room.top ||
      box.bottom > room.bottom) {
    return false;
  }
  for (const Box& taken : taken_) {
    if (overlaps(box, taken)) return false;
  }
  return true;
}

std::optional<SectionText> LabelLayout::place(const SectionText& wanted, double markX,
                                              double step, const Box& room) {
  std::vector<SectionText> sides{wanted};
  if (wanted.anchor != Anchor::middle) {
    SectionText other = wanted;
    other.anchor = wanted.anchor == Anchor::start ? Anchor::end : Anchor::start;
    other.x = 2 * markX - wanted.x;
    sides.push_back(other);
  }
  // Enough steps to reach every row of the room from the wanted one.
  const double reach = std::fabs(room.bottom - room.top) + std::fabs(wanted.y - room.top) +
                       std::fabs(wanted.y - room.bottom);
  const long long steps = std::isfinite(reach / step) ? static_cast<long long>(reach / step) + 1 : 0;
  for (const SectionText& side : sides) {
    for (long long i = 0; i <= 2 * steps; ++i) {
      // 0, -1, +1, -2, +2, ...: up first.
      const double shift = static_cast<double>((i + 1) / 2) * (i % 2 == 1 ? -1 : 1) * step;
      SectionText moved = side;
      moved.y = side.y + shift;
      const Box box = textBox(moved);
      if (!fits(box, room)) continue;
      taken_.push_back(box);
      return moved;
    }
  }
  return std::nullopt;
}

}  // namespace borehole
