/*
 * Writes an Image as a binary PPM file, and reads a PNG into an Image through libpng's simplified
 * API.
 */
#include "support/image.h"

#include <png.h>

#include <cstdio>

namespace borehole {

bool Image::savePpm(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // Each channel is cast to unsigned char, so a value outside 0 to 255 wraps.
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (const Rgb& p : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p.red),
                                  static_cast<unsigned char>(p.green),
                                  static_cast<unsigned char>(p.blue)};
    std::fwrite(rgb, 1, 3, f);
  }
  // fclose flushes the buffered pixels, so its result decides success.
  return std::fclose(f) == 0;
}

Image loadPng(const std::string& path) {
  Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  // Asks for 3 bytes per pixel, whatever the file's own format is.
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means the rows are packed. On failure the image stays at zero size.
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&png);
    return image;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    image.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  }
  return image;
}

}  // namespace borehole
