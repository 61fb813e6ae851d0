// Test support: what a viewer started afresh shows in its column window,
// to compare a window after a move with.
#pragma once

#include <algorithm>
#include <string>

#include "support/temp_file.h"
#include "window_picture.h"
#include "x_session.h"

namespace borehole {

// Whether the picture is the whole first one of the column window, the
// column drawn.
inline bool drawn(const Image& image) {
  return image.width == 200 && image.height == 800 &&
         std::any_of(image.pixels.begin(), image.pixels.end(),
                     [](const Rgb& p) { return p == kWhite; });
}

// What a fresh viewer shows of project (its text) in its column window,
// on a server of its own; an empty image when no window comes.
inline Image freshPicture(const std::string& project) {
  const TempFile file(project, ".prj");
  XSession x;
  x.launch(BOREHOLE_VIEWER, {file.path()});
  const Window w = x.findWindow("Virtual Borehole", 20);
  if (w == None) return {};
  return x.waitFor(w, 20, drawn);
}

}  // namespace borehole
