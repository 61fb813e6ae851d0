/*
 * Loads a grid's whole text, from a file through getPointsFromFile or from memory through setText,
 * and then parses it in analyze_file_content. The header sets the counts and the extent, and
 * parseValues reads the node values into pointsZ, which allocateNodes sizes. setFile should come
 * first, because filePath names every InputError. getPoints, getBoundaries and the getters read
 * only what analyze_file_content left behind.
 */
#include "support/get_grid.h"

#include <algorithm>
#include <new>

#include "grid/surfer_text/fields.h"
#include "grid/surfer_text/header.h"
#include "grid/too_few_values.h"
#include "support/grid_values.h"
#include "support/whole_text.h"
#include "core/input_error.h"

namespace borehole {

void getGRID::setFile(const char* path) { filePath = path; }

void getGRID::getPointsFromFile() { textInfo = readWholeText(filePath, fileContent); }

void getGRID::setText(const char* data, std::size_t size) {
  textInfo = takeWholeText(data, size, fileContent);
}

void getGRID::analyze_file_content() {
  TextLines lines(fileContent.data(), fileContent.size(),
                  textInfo.cutAtTab ? textInfo.tabLine : 0);
  const TextGridHeader header = readTextGridHeader(lines, filePath);
  numberCols = header.columns;
  numberRows = header.rows;
  // The product is formed in 64 bits, so 70000 x 70000 = 4.9e9 does not overflow int while it is
  // being multiplied.
  numberPoints = static_cast<int32_t>(static_cast<long long>(numberCols) * numberRows);
  xMin = header.xMin;
  xMax = header.xMax;
  yMin = header.yMin;
  yMax = header.yMax;
  zMin = header.zMin;
  zMax = header.zMax;
  parseValues(lines.position());
}

void getGRID::parseValues(std::size_t pos) {
  const char* const text = fileContent.data();
  const std::size_t size = fileContent.size();
  const char* p = text + pos;
  const char* const end = text + size;
  const long long wanted = numberPoints;

  const char* longField = nullptr;
  // A field that is too long is reported ahead of a shortfall. refuse returns without throwing
  // once found reaches wanted.
  auto refuse = [&](std::size_t found) {
    if (longField) {
      throw fieldTooLong(filePath, lineAt(text, size, static_cast<std::size_t>(longField - text)));
    }
    if (found < static_cast<std::size_t>(wanted)) {
      throw tooFewValues(filePath, lastLine(text, size), static_cast<long long>(found),
                         numberCols, numberRows, textInfo.cutAtTab ? textInfo.tabLine : 0);
    }
  };

  // Every value but the last takes at least two characters with its
  // separator: a text too short for the header is refused before anything
  // is allocated, however many nodes the header announces.
  const auto n = static_cast<std::size_t>(wanted);
  // For example, 1000000 nodes need at least 1999999 bytes. A shorter text can't hold them all, so
  // the values are only counted (at most n) and refuse throws before any memory is taken.
  if (wanted > 0 && end - p < 2 * wanted - 1) refuse(countValues(p, end, n, &longField));

  allocateNodes();
  // readValues may split the work over two threads when allocated leaves room beyond n.
  refuse(readValues(p, end, pointsZ.get(), n, allocated, &longField));
}

void getGRID::allocateNodes() {
  const auto n = static_cast<std::size_t>(numberPoints);
  const std::size_t room = valueRoom(n);
  // An existing buffer is kept when it is large enough and at most twice the need. With 2000
  // allocated, a room of 1080 reuses it and a room of 900 reallocates.
  if (room <= allocated && room * 2 >= allocated) return;
  // The old buffer is freed first, so both are never held at once. allocated is zeroed so that a
  // failed allocation leaves no stale size.
  pointsZ.reset();
  allocated = 0;
  try {
    pointsZ.reset(new double[room]);
  } catch (const std::bad_alloc&) {
    // For example, 200000000 nodes report 1525 MiB (1.6e9 bytes shifted right by 20).
    throw InputError(filePath, 0,
                     "cannot allocate memory for " +
                         std::to_string(numberPoints) + " nodes (" +
                         std::to_string(n * sizeof(double) >> 20) + " MiB)");
  }
  allocated = room;
}

void getGRID::getPoints(double* x, double* y, double* z) const {
  // With one column dx is 0, so every node lies at xMin and nothing is divided by zero.
  const double dx = numberCols > 1 ? (xMax - xMin) / (numberCols - 1) : 0.0;
  const double dy = numberRows > 1 ? (yMax - yMin) / (numberRows - 1) : 0.0;
  std::size_t k = 0;
  for (int32_t i = 0; i < numberRows; ++i) {
    const double rowY = i * dy + yMin;
    for (int32_t j = 0; j < numberCols; ++j, ++k) {
      x[k] = j * dx + xMin;
      y[k] = rowY;
    }
  }
  std::copy_n(pointsZ.get(), numberPoints, z);
}

void getGRID::getBoundaries(double* bounds) const {
  const double values[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  for (int k = 0; k < 6; ++k) bounds[k] = values[k];
}

}  // namespace borehole
