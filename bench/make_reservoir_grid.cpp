// make_reservoir_grid FORMAT COLUMNS ROWS PATH [SHIFT]: writes one benchmark grid of
// COLUMNS x ROWS nodes over 0...10000 x 0...8000 in a reservoir format,
// FORMAT irap (IRAP binary, a row a record), irap-values (IRAP binary, one
// value a record, as some writers give it), zmap (ZMAP+, five values a
// line, with the comment lines modelling packages write) or zmap-plain (the
// same without comment lines, as GDAL's ZMAP+ driver reads it), holding
// depths of a smooth surface, each SHIFT deeper when given (the surfaces of
// a stack, the realisations of an ensemble).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kWidth = 10000, kHeight = 8000;

double shift = 0;

double depthAt(double x, double y) {
  return shift + 1500 + 0.01 * x + 0.02 * y + 25 * std::sin(x / 700) * std::cos(y / 900);
}

void putInt(std::FILE* out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  const unsigned char b[4] = {static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16),
                              static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u)};
  std::fwrite(b, 1, 4, out);
}

void putFloat(std::FILE* out, float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  putInt(out, v);
}

void writeIrap(std::FILE* out, int cols, int rows, bool valueRecords) {
  const double xinc = kWidth / (cols - 1), yinc = kHeight / (rows - 1);
  putInt(out, 32);
  putInt(out, -996);
  putInt(out, rows);
  for (const double v : {0.0, kWidth, 0.0, kHeight, xinc, yinc}) putFloat(out, static_cast<float>(v));
  putInt(out, 32);
  putInt(out, 16);
  putInt(out, cols);
  for (const double v : {0.0, 0.0, 0.0}) putFloat(out, static_cast<float>(v));
  putInt(out, 16);
  putInt(out, 28);
  for (int k = 0; k < 7; ++k) putInt(out, 0);
  putInt(out, 28);
  const int marker = valueRecords ? 4 : 4 * cols;
  for (int j = 0; j < rows; ++j) {
    if (!valueRecords) putInt(out, marker);
    for (int i = 0; i < cols; ++i) {
      if (valueRecords) putInt(out, marker);
      putFloat(out, static_cast<float>(depthAt(i * xinc, j * yinc)));
      if (valueRecords) putInt(out, marker);
    }
    if (!valueRecords) putInt(out, marker);
  }
}

void writeZmap(std::FILE* out, int cols, int rows, bool comments) {
  const double xinc = kWidth / (cols - 1), yinc = kHeight / (rows - 1);
  if (comments) std::fprintf(out, "! benchmark surface\n");
  std::fprintf(out, "@depth HEADER, GRID, 5\n     15, -99999.0, , 6, 1\n");
  std::fprintf(out, "%d, %d, 0.0, %.1f, 0.0, %.1f\n0.0, 0.0, 0.0\n@\n", rows, cols, kWidth, kHeight);
  if (comments) std::fprintf(out, "+ Grid data starts after this line\n");
  int onLine = 0;
  for (int i = 0; i < cols; ++i) {
    for (int j = rows - 1; j >= 0; --j) {
      std::fprintf(out, "%15.6f", depthAt(i * xinc, j * yinc));
      if (++onLine == 5) {
        std::fputc('\n', out);
        onLine = 0;
      }
    }
  }
  if (onLine) std::fputc('\n', out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fputs("usage: make_reservoir_grid irap|irap-values|zmap|zmap-plain COLUMNS ROWS PATH [SHIFT]\n", stderr);
    return 2;
  }
  const std::string format = argv[1];
  const int cols = std::atoi(argv[2]), rows = std::atoi(argv[3]);
  if (argc == 6) shift = std::atof(argv[5]);
  const bool irap = format == "irap" || format == "irap-values";
  if ((!irap && format != "zmap" && format != "zmap-plain") || cols < 2 || rows < 2) {
    std::fputs("make_reservoir_grid: FORMAT is irap, irap-values, zmap or zmap-plain, and a grid "
               "has at least 2 x 2 nodes\n",
               stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[4], "wb");
  if (!out) {
    std::perror(argv[4]);
    return 1;
  }
  std::vector<char> buffer(1 << 20);
  std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
  if (irap) {
    writeIrap(out, cols, rows, format == "irap-values");
  } else {
    writeZmap(out, cols, rows, format == "zmap");
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[4]);
    return 1;
  }
  return 0;
}
