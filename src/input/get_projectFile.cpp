#include "input/get_projectFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "input/input_error.h"
#include "input/number.h"
#include "input/text_file.h"

namespace borehole {
namespace {

const char* const kNumberLineNames[3] = {"location X", "location Y",
                                         "vertical scale"};

// Line numbers for messages. The line ends are noted before the walk cuts
// any of them into a NUL.
class LineCounter {
public:
  explicit LineCounter(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') lineEnds_.push_back(i);
    }
  }
  // The 1-based line that holds position pos.
  int at(std::size_t pos) const {
    const auto before =
        std::lower_bound(lineEnds_.begin(), lineEnds_.end(), pos) -
        lineEnds_.begin();
    return 1 + static_cast<int>(before);
  }

private:
  std::vector<std::size_t> lineEnds_;
};

}  // namespace

void getProjectFile::setFile(const char* path) { filePath = path; }

void getProjectFile::getLinesProjectFile() { readText(filePath, fileContent); }

void getProjectFile::setText(const char* data, std::size_t size) {
  TextBuffer buffer;
  takeText(data, size, buffer);
  fileContent.assign(buffer.data(), buffer.size());
}

void getProjectFile::analyzeProjectFileContent() {
  char* text = fileContent.data();
  const std::size_t size = fileContent.size();
  LineCounter lines(fileContent);
  const std::string path = filePath;
  std::size_t pos = 0;

  // Finds `terminator` from the cursor, cuts the field there and moves the
  // cursor past it. npos when the text ends first.
  auto findFrom = [&](std::size_t from, char terminator) -> std::size_t {
    if (from >= size) return std::string::npos;
    const void* hit = std::memchr(text + from, terminator, size - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text)
               : std::string::npos;
  };

  // 1. The count, up to the first LF.
  const std::size_t countEnd = std::min(findFrom(0, '\n'), size);
  const auto count = parseInt(text, text + countEnd);
  if (count.status == NumberStatus::none) {
    throw InputError(path, 1,
                     "line 1 must hold the slice count, found '" +
                         excerpt(text, text + countEnd) + "'");
  }
  if (count.status == NumberStatus::outOfRange) {
    throw InputError(path, 1,
                     "the slice count '" + excerpt(text, count.ptr) +
                         "' is beyond the 32-bit range");
  }
  if (count.value < 1) {
    throw InputError(path, 1,
                     "the slice count must be at least 1, found " +
                         std::to_string(count.value));
  }
  const int n = count.value;
  if (countEnd < size) text[countEnd] = '\0';
  pos = countEnd + 1;

  // 2. The slice lines. Nothing is sized from the count: a count far beyond
  // the lines present must end in the message below, not in an allocation.
  slicePaths.clear();
  sliceNames.clear();
  sliceRed.clear();
  sliceGreen.clear();
  sliceBlue.clear();
  sliceLines.clear();

  // The line where the file ends: the last one that holds anything.
  const int lastLine = lines.at(size > 0 ? size - 1 : 0);
  auto endsBefore = [&](int slice, const char* field) {
    return InputError(path, lastLine,
                      "the file ends before the " + std::string(field) + " of slice " +
                          std::to_string(slice) + ": line 1 announces " +
                          std::to_string(n) + " slices, but only " +
                          std::to_string(slice) + " slice lines are complete");
  };
  auto cut = [&](char terminator, int slice, const char* field) -> char* {
    const std::size_t end = findFrom(pos, terminator);
    if (end == std::string::npos) throw endsBefore(slice, field);
    char* start = text + pos;
    text[end] = '\0';
    pos = end + 1;
    return start;
  };
  auto component = [&](char terminator, int slice, const char* field) {
    const int line = lines.at(pos);
    const char* start = cut(terminator, slice, field);
    const auto value = parseInt(start, text + pos - 1);
    if (value.status == NumberStatus::outOfRange) {
      throw InputError(path, line,
                       "the " + std::string(field) + " component '" +
                           excerpt(start, value.ptr) + "' of slice " +
                           std::to_string(slice) +
                           " is beyond the 32-bit range");
    }
    return value.value;
  };

  for (int i = 0; i < n; ++i) {
    // The leading field may hold the previous line's end and empty lines;
    // the slice's own line begins after its last LF.
    // A slice line without its leading field is a missing line.
    const char* lead = cut(' ', i, "line");
    const char* lastLf = static_cast<const char*>(
        memrchr(lead, '\n', static_cast<std::size_t>(text + pos - 1 - lead)));
    sliceLines.push_back(lines.at(
        lastLf ? static_cast<std::size_t>(lastLf + 1 - text)
               : static_cast<std::size_t>(lead - text)));
    slicePaths.push_back(cut(' ', i, "grid path"));
    sliceNames.push_back(cut(' ', i, "name"));
    // The opener is skipped unread, whatever character it is.
    if (pos >= size) throw endsBefore(i, "colour");
    ++pos;
    sliceRed.push_back(component(',', i, "red"));
    sliceGreen.push_back(component(',', i, "green"));
    sliceBlue.push_back(component(')', i, "blue"));
  }
  numberSlices = n;

  // 3. The three number lines, starting one character past the last ")".
  ++pos;
  for (int k = 0; k < 3; ++k) {
    const int line = lines.at(pos);
    if (pos >= size) {
      throw InputError(path, lastLine,
                       "the file ends before the " +
                           std::string(kNumberLineNames[k]) +
                           " line, expected after the slice lines");
    }
    const std::size_t end = std::min(findFrom(pos, '\n'), size);
    const char* start = text + pos;
    const auto value = parseDouble(start, text + end);
    const std::string found = excerpt(start, text + end);
    if (value.status == NumberStatus::none) {
      throw InputError(path, line,
                       "expected the " + std::string(kNumberLineNames[k]) +
                           ", found '" + found + "'");
    }
    if (k < 2 && !std::isfinite(value.value)) {
      throw InputError(path, line,
                       "the " + std::string(kNumberLineNames[k]) +
                           " must be a finite number, found '" + found + "'");
    }
    if (k == 2 && (!std::isfinite(value.value) || value.value == 0.0)) {
      throw InputError(path, line,
                       "the vertical scale must be a finite number other "
                       "than 0, found '" + found + "'");
    }
    projectionParams[k] = value.value;
    if (end < size) text[end] = '\0';
    pos = end + 1;
  }
}

void getProjectFile::getProjectionParams(double* params) const {
  for (int k = 0; k < 3; ++k) params[k] = projectionParams[k];
}

}  // namespace borehole
