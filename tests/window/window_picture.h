// What the picture of tests/data/window.prj shows, wherever it is drawn:
// values 100, 80, 50 at scale 100, so band 0 runs from y = 0.9 to 0.7 and
// band 1 from 0.7 to 0.4. Slice 0 is (255, 0, 256): a component of 255
// draws at 255/256 of full intensity, 254 of 255, and only 256 at full.
// Slice 1 is (0, 256, 255). Components that scale to whole pixel values keep
// the checks exact whatever dithering a renderer does.
#pragma once

#include <vector>

#include "support/image.h"

namespace borehole {

const Rgb kBand0{254, 0, 255};
const Rgb kBand1{0, 255, 254};
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

// The number of pixels in which two pictures differ; -1 when their sizes do.
inline int differingPixels(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] == b.pixels[i] ? 0 : 1;
  return count;
}

// Drawing coordinates to the pixel of a picture of the given size.
inline int px(double x, int width) { return static_cast<int>((x + 1) / 2 * width); }
inline int py(double y, int height) { return static_cast<int>((1 - y) / 2 * height); }

// A point of the picture, in drawing coordinates, and its colour.
struct Sample {
  double x, y;
  Rgb colour;
};

// Inside each band, near its corners too, and the background above, below
// and beside the column.
inline std::vector<Sample> bandSamples() {
  return {{-0.15, 0.8, kBand0},  {-0.29, 0.89, kBand0}, {-0.01, 0.71, kBand0},
          {-0.15, 0.55, kBand1}, {-0.01, 0.41, kBand1}, {-0.15, 0.95, kBlack},
          {-0.15, 0.2, kBlack},  {-0.5, 0.6, kBlack},   {0.9, -0.5, kBlack}};
}

}  // namespace borehole
