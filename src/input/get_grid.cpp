#include "input/get_grid.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "input/grid_values.h"
#include "input/input_error.h"
#include "input/number.h"

namespace borehole {
namespace {

// Indexed [header line][field]; used only to name a missing or bad field in messages.
const char* const kHeaderNames[4][2] = {
    {"number of columns", "number of rows"},
    {"X of the first column", "X of the last column"},
    {"Y of the first row", "Y of the last row"},
    {"lowest value", "highest value"},
};

// One header line's two fields: each runs from its first non-space to the
// next space or the line's end.
struct HeaderLine {
  // 1-based line number of the file, not the header line's index.
  int line;
  const char* fields[2];  // nullptr where the line holds no such field
  // The line's LF, or the text's end; parsing of both fields stops here.
  const char* end;
};

// Example: plural(1, "row") gives "1 row", plural(3, "row") gives "3 rows".
std::string plural(long long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

void getGRID::setFile(const char* path) { filePath = path; }

void getGRID::getPointsFromFile() { textInfo = readText(filePath, fileContent); }

void getGRID::setText(const char* data, std::size_t size) {
  textInfo = takeText(data, size, fileContent);
}

void getGRID::analyze_file_content() {
  const char* text = fileContent.data();
  const std::size_t size = fileContent.size();
  const std::string path = filePath;
  int line = 1;
  std::size_t pos = 0;

  // Line 1 is not read.
  const void* firstLf = std::memchr(text, '\n', size);
  // Without any LF, pos is size, so the first header line is reported as missing.
  pos = firstLf ? static_cast<std::size_t>(static_cast<const char*>(firstLf) - text) + 1
                : size;

  HeaderLine header[4];
  for (int h = 0; h < 4; ++h) {
    // Skip empty lines and lines of spaces only.
    for (;;) {
      ++line;
      while (pos < size && text[pos] == ' ') ++pos;
      if (pos >= size || text[pos] != '\n') break;
      ++pos;
    }
    if (pos >= size) {
      throw InputError(path, line,
                       "the file ends before the header line with the " +
                           std::string(kHeaderNames[h][0]) + " and the " +
                           kHeaderNames[h][1]);
    }
    const void* lf = std::memchr(text + pos, '\n', size - pos);
    const char* end = lf ? static_cast<const char*>(lf) : text + size;
    HeaderLine& hl = header[h];
    hl.line = line;
    hl.end = end;
    const char* p = text + pos;
    for (int f = 0; f < 2; ++f) {
      while (p != end && *p == ' ') ++p;
      // A line holding only one field leaves the second as nullptr, which lacks reports as
      // missing.
      hl.fields[f] = p != end ? p : nullptr;
      while (p != end && *p != ' ') ++p;
    }
    pos = static_cast<std::size_t>(end - text) + (lf ? 1 : 0);
  }

  auto lacks = [&](int h, int f) {
    const HeaderLine& hl = header[h];
    const char* field = hl.fields[f];
    const std::string found =
        field ? ", found '" + excerpt(field, hl.end) + "'" : "";
    return InputError(path, hl.line,
                      "header line " + std::to_string(hl.line) + " lacks the " +
                          kHeaderNames[h][f] + found);
  };

  int32_t counts[2];
  for (int f = 0; f < 2; ++f) {
    const char* field = header[0].fields[f];
    const auto count = field ? parseInt(field, header[0].end)
                             : NumberResult<int32_t>{0, nullptr, NumberStatus::none};
    if (count.status == NumberStatus::none) throw lacks(0, f);
    // 0 is accepted here and gives a grid of no nodes.
    if (count.status == NumberStatus::outOfRange || count.value < 0) {
      throw InputError(path, header[0].line,
                       "the " + std::string(kHeaderNames[0][f]) + " '" +
                           excerpt(field, count.ptr) +
                           "' must be a whole number from 0 to 2147483647");
    }
    counts[f] = count.value;
  }
  double reals[6];
  for (int h = 1; h < 4; ++h) {
    for (int f = 0; f < 2; ++f) {
      const char* field = header[h].fields[f];
      const auto value = field ? parseDouble(field, header[h].end)
                               : NumberResult<double>{0, nullptr, NumberStatus::none};
      if (value.status == NumberStatus::none) throw lacks(h, f);
      // Slot (h - 1) * 2 + f, so h = 3, f = 1 lands in 5, zMax; these values are not checked for
      // finiteness.
      reals[(h - 1) * 2 + f] = value.value;
    }
  }

  // Multiplied in 64 bits so that 65536 x 65536 = 4294967296 is refused rather than wrapping.
  const long long nodes = static_cast<long long>(counts[0]) * counts[1];
  if (nodes > INT32_MAX) {
    throw InputError(path, header[0].line,
                     std::to_string(counts[0]) + " columns x " +
                         std::to_string(counts[1]) + " rows make " +
                         std::to_string(nodes) +
                         " nodes, more than the 2147483647 a grid may hold");
  }

  numberCols = counts[0];
  numberRows = counts[1];
  numberPoints = static_cast<int32_t>(nodes);
  xMin = reals[0];
  xMax = reals[1];
  yMin = reals[2];
  yMax = reals[3];
  zMin = reals[4];
  zMax = reals[5];
  // pos is just past the fourth header line, where the values begin.
  parseValues(pos);
}

void getGRID::parseValues(std::size_t pos) {
  const char* p = fileContent.data() + pos;
  const char* const end = fileContent.data() + fileContent.size();
  const long long wanted = numberPoints;

  auto tooFew = [&](long long found) {
    std::string message = "found " + plural(found, "value") +
                          ", the header announces " +
                          std::to_string(wanted) + " (" +
                          plural(numberCols, "column") + " x " +
                          plural(numberRows, "row") + ")";
    if (textInfo.cutAtTab) {
      message += "; the text stops at the TAB on line " +
                 std::to_string(textInfo.tabLine) +
                 ": separate values with spaces, commas or line breaks";
    }
    // The error points at the text's last line, where the values ran out.
    return InputError(filePath, lastLine(fileContent.data(), fileContent.size()),
                      message);
  };

  // Every value but the last takes at least two characters with its
  // separator: a text too short for the header is refused before anything
  // is allocated, however many nodes the header announces.
  const auto n = static_cast<std::size_t>(wanted);
  // Example: 1000 nodes need at least 1999 bytes; a shorter text is counted first, so a huge
  // announced count fails here without allocating.
  if (wanted > 0 && end - p < 2 * wanted - 1) {
    const std::size_t found = countValues(p, end, n);
    if (found < n) throw tooFew(static_cast<long long>(found));
  }

  allocateNodes();
  const std::size_t found = readValues(p, end, pointsZ.get(), n, allocated);
  // Checked again because the length test above only catches texts that are plainly too short.
  if (found < n) throw tooFew(static_cast<long long>(found));
}

void getGRID::allocateNodes() {
  const auto n = static_cast<std::size_t>(numberPoints);
  const std::size_t room = valueRoom(n);
  // Keeps the old buffer when it is large enough and at most twice the need: with 100 allocated, a
  // need of 60 reuses it and a need of 40 reallocates.
  if (room <= allocated && room * 2 >= allocated) return;
  // The old buffer is released first so both are never held at once; allocated at 0 keeps the
  // state consistent if new throws.
  pointsZ.reset();
  allocated = 0;
  try {
    pointsZ.reset(new double[room]);
  } catch (const std::bad_alloc&) {
    throw InputError(filePath, 0,
                     "cannot allocate memory for " +
                         std::to_string(numberPoints) + " nodes (" +
                         std::to_string(n * sizeof(double) >> 20) + " MiB)");
  }
  allocated = room;
}

void getGRID::getPoints(double* x, double* y, double* z) const {
  // Node-registered spacing: 3 columns from 0 to 10 give dx = 5 and x = 0, 5, 10; a single column
  // sits at xMin.
  const double dx = numberCols > 1 ? (xMax - xMin) / (numberCols - 1) : 0.0;
  const double dy = numberRows > 1 ? (yMax - yMin) / (numberRows - 1) : 0.0;
  std::size_t k = 0;
  // Rows run from yMin upward and node k = i * numberCols + j; x, y and z must each hold
  // numberPoints values.
  for (int32_t i = 0; i < numberRows; ++i) {
    const double rowY = i * dy + yMin;
    for (int32_t j = 0; j < numberCols; ++j, ++k) {
      x[k] = j * dx + xMin;
      y[k] = rowY;
    }
  }
  // z is copied in the order the values appeared in the text.
  std::copy_n(pointsZ.get(), numberPoints, z);
}

void getGRID::getBoundaries(double* bounds) const {
  // bounds must hold 6 values, in this order.
  const double values[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  for (int k = 0; k < 6; ++k) bounds[k] = values[k];
}

}  // namespace borehole
