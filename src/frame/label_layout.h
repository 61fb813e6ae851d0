// Where a picture's labels go so that none overlaps another, a box kept
// free (the legend, the plot's frame) or the edge of the room they have.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frame/picture_text.h"

namespace borehole {

// A rectangle in pixels, top < bottom and left < right for one that holds
// anything.
struct Box {
  double left, top, right, bottom;
};

// Whether a and b share more than an edge.
bool overlaps(const Box& a, const Box& b);

// The pictures' text is sans-serif, 12 pixels high.
constexpr double kTextSize = 12;
// A row of such labels: a little over a text box's height (textBox).
constexpr double kLabelStep = 17;

// How wide text is drawn at size pixels, a little over what the pictures'
// sans-serif font takes, so that a box from it holds the drawn text: each
// character by its kind (digits and most lower case letters, upper case
// letters, the narrow and the wide ones); every byte after the first of a
// UTF-8 sequence adds nothing.
double textWidth(const std::string& text, double size = kTextSize);

// The box a text takes on the picture: its width by textWidth, from a
// little above the font's ascent to a little below its descent, placed by
// its anchor; an upright text's box turned a quarter left about its (x, y).
Box textBox(const SectionText& text, double size = kTextSize);

// Places labels one after another, each where it overlaps nothing placed
// or blocked before it and lies inside the room it is given.
class LabelLayout {
public:

  // Keeps box free of labels from now on.
  void block(const Box& box) { taken_.push_back(box); }
  // Keeps a text already placed free of labels from now on.
  void block(const SectionText& text) { block(textBox(text)); }

  // Where wanted can stand: as wanted when it fits; else moved up or down
  // by whole steps (up first, then down, nearest first); then, for a text
  // anchored at its start or end, the same on the other side of mark, its
  // anchor turned and its x mirrored about mark.x. The place found is
  // taken. None when no place fits within room: the caller leaves the
  // label out. step > 0.
  std::optional<SectionText> place(const SectionText& wanted, double markX, double step,
                                   const Box& room);

private:
  bool fits(const Box& box, const Box& room) const;

  std::vector<Box> taken_;
};

}  // namespace borehole
