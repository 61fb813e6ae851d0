// window_snapshot VIEWER PROJECT OUT.ppm: opens the viewer on a screenless X
// server and writes its window as the window test sees it.
#include <cstdio>

#include "x_session.h"

int main(int argc, char** argv) {
  using namespace borehole;
  if (argc != 4) {
    std::fputs("usage: window_snapshot VIEWER PROJECT OUT.ppm\n", stderr);
    return 2;
  }
  XSession x;
  x.launch(argv[1], {argv[2]});
  const Window w = x.findWindow("Virtual Borehole", 20);
  if (w == None) {
    std::fputs("window_snapshot: no window titled Virtual Borehole\n", stderr);
    return 1;
  }
  // The first frames may still be black: wait for something drawn.
  const Image image = x.waitFor(w, 20, [](const Image& i) {
    for (const Rgb& p : i.pixels) {
      if (!(p == Rgb{0, 0, 0})) return true;
    }
    return false;
  });
  return image.savePpm(argv[3]) ? 0 : 1;
}
