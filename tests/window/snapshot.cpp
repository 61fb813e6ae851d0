// window_snapshot [--map] VIEWER PROJECT OUT [-- OPTION...]: opens the
// viewer on a screenless X server and writes its window as the window test
// sees it, to OUT as PNG where its name ends in .png, else as PPM; with
// --map, the column window and the map window side by side, as they stand
// on the screen, on white. The options after -- go to the viewer before
// PROJECT (--values depth, --wells FILE...).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "x_session.h"

namespace {

using namespace borehole;

// The window titled title once something is drawn in it; an image of no
// pixels when none comes.
Image drawnWindow(XSession& x, const std::string& title) {
  const Window w = x.findWindow(title, 20);
  if (w == None) {
    std::fprintf(stderr, "window_snapshot: no window titled %s\n", title.c_str());
    return {};
  }
  // The first frames may still be black: wait for something drawn.
  return x.waitFor(w, 20, [](const Image& i) {
    for (const Rgb& p : i.pixels) {
      if (!(p == Rgb{0, 0, 0})) return true;
    }
    return false;
  });
}

// The window whose title begins with prefix.
std::string titleStartingWith(XSession& x, const std::string& prefix) {
  for (double waited = 0; waited <= 20; waited += 0.05) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::string found;
    if (XQueryTree(x.display(), DefaultRootWindow(x.display()), &root, &parent, &children,
                   &count)) {
      for (unsigned int i = 0; i < count && found.empty(); ++i) {
        char* name = nullptr;
        if (XFetchName(x.display(), children[i], &name) && name != nullptr) {
          if (std::strncmp(name, prefix.c_str(), prefix.size()) == 0) found = name;
          XFree(name);
        }
      }
      if (children != nullptr) XFree(children);
    }
    if (!found.empty()) return found;
    sleepSeconds(0.05);
  }
  return prefix;
}

// The two windows' pictures where they stand, left to right, a gap between.
Image sideBySide(const Image& left, const Image& right, int gap) {
  Image both;
  both.width = left.width + gap + right.width;
  both.height = left.height > right.height ? left.height : right.height;
  both.pixels.assign(static_cast<std::size_t>(both.width) * static_cast<std::size_t>(both.height),
                     Rgb{255, 255, 255});
  auto put = [&both](const Image& image, int x0) {
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        both.pixels[static_cast<std::size_t>(y * both.width + x0 + x)] = image.at(x, y);
      }
    }
  };
  put(left, 0);
  put(right, left.width + gap);
  return both;
}

// Writes image to path: PNG where the name ends in .png, else PPM.
bool save(const Image& image, const std::string& path) {
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) {
    return image.savePpm(path);
  }
  std::vector<unsigned char> bytes;
  bytes.reserve(image.pixels.size() * 3);
  for (const Rgb& p : image.pixels) {
    for (const int c : {p.red, p.green, p.blue}) bytes.push_back(static_cast<unsigned char>(c));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> options;
  const auto dashes = std::find(args.begin(), args.end(), "--");
  if (dashes != args.end()) {
    options.assign(dashes + 1, args.end());
    args.erase(dashes, args.end());
  }
  const bool map = args.size() == 4 && args[0] == "--map";
  if (args.size() != 3 && !map) {
    std::fputs("usage: window_snapshot [--map] VIEWER PROJECT OUT [-- OPTION...]\n", stderr);
    return 2;
  }
  if (map) {
    args.erase(args.begin());
    options.insert(options.begin(), "--map");
  }
  options.push_back(args[1]);
  XSession x;
  x.launch(args[0], options);
  const Image column = drawnWindow(x, "Virtual Borehole");
  if (!map) return column.width > 0 && save(column, args[2]) ? 0 : 1;
  const Image surface = drawnWindow(x, titleStartingWith(x, "Virtual Borehole map: "));
  if (column.width == 0 || surface.width == 0) return 1;
  // The map window stands 20 pixels right of the column window.
  return save(sideBySide(column, surface, 20), args[2]) ? 0 : 1;
}
