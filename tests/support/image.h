// Test support: a picture read back from wherever it was drawn.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace borehole {

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb& o) const {
    return red == o.red && green == o.green && blue == o.blue;
  }
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
  }
};

// An image, row by row from its top-left pixel.
struct Image {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * width + x)];
  }
  // Writes a binary PPM file.
  bool savePpm(const std::string& path) const;
};

// Reads a PNG file as 8-bit RGB; an image of no pixels when it cannot.
Image loadPng(const std::string& path);

}  // namespace borehole
