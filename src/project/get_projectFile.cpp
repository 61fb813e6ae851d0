#include "project/get_projectFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "core/number.h"
#include "core/text_format.h"

namespace borehole {
namespace {

const char* const kNumberLineNames[3] = {"location X", "location Y",
                                         "vertical scale"};
const char* const kComponentNames[3] = {"red", "green", "blue"};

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

bool onlySpaces(const char* first, const char* last) {
  return std::all_of(first, last, [](char c) { return c == ' '; });
}

// Whether a line has the shape of a slice line: three fields and a colour
// of three components that ends the line at ')'.
bool looksLikeSliceLine(const char* first, const char* last) {
  while (last != first && last[-1] == ' ') --last;
  if (last == first || last[-1] != ')') return false;
  const char* comma = std::find(first, last, ',');
  return std::count(first, last, ',') == 2 && std::count(first, comma, ' ') >= 3;
}

// Whether two words are the same but for ASCII case.
bool sameWord(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The words of a line, split at any of separators.
std::vector<std::string_view> wordsOf(const char* first, const char* last,
                                      std::string_view separators) {
  std::vector<std::string_view> words;
  const std::string_view line(first, static_cast<std::size_t>(last - first));
  for (std::size_t at = line.find_first_not_of(separators); at != std::string_view::npos;) {
    const std::size_t end = std::min(line.find_first_of(separators, at), line.size());
    words.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(separators, end);
  }
  return words;
}

// A line without the spaces around it, as a message quotes it.
std::string quotedLine(const char* first, const char* last) {
  while (first != last && *first == ' ') ++first;
  while (last != first && last[-1] == ' ') --last;
  return quotedExcerpt(first, last);
}

// The sense a values line declares: two words split at spaces, "values"
// and a sense's name, each in any case. None for any other line.
std::optional<ValueSense> declaredBy(const char* first, const char* last) {
  const std::vector<std::string_view> words = wordsOf(first, last, " ");
  if (words.size() != 2 || !sameWord(words[0], "values")) return std::nullopt;
  for (const ValueSense sense : kValueSenses) {
    if (sameWord(words[1], valueSenseName(sense))) return sense;
  }
  return std::nullopt;
}

// Whether a line was meant as a values line, declaring a sense or not: one
// or two words split at spaces, ':' and '=', the first "value" or
// "values". Longer lines are notes, read by nothing as they always were.
bool meantAsValuesLine(const char* first, const char* last) {
  const std::vector<std::string_view> words = wordsOf(first, last, " :=");
  return !words.empty() && words.size() <= 2 &&
         (sameWord(words[0], "values") || sameWord(words[0], "value"));
}

std::string colourText(const std::array<int32_t, 3>& rgb) {
  return "(" + std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," +
         std::to_string(rgb[2]) + ")";
}

// A colour as read, with what its warnings need.
struct ColourRead {
  std::array<int32_t, 3> rgb{};
  std::string written;              // quoted as its line writes it, for messages
  std::ptrdiff_t extraSpaces = -1;  // spaces up to a '(' before red; -1: none
  bool runsOn = false;              // a component held a line end
  std::string noNumber;             // the warning for the first empty component
  int endLine = 0;                  // the line of its ')'
};

// The walk over one project text: a cursor that moves field by field,
// cutting each field with a NUL, and what the messages need.
class ProjectParser {
public:
  ProjectParser(std::string& content, const std::string& path, const TextInfo& info,
                std::vector<InputWarning>& warnings)
      : text_(content.data()), size_(content.size()), lines_(content),
        path_(path), info_(info), warnings_(warnings) {}

  int readCount();
  ProjectSlice readSlice(int i);
  double readNumberLine(int k);
  std::optional<ValueSense> readValuesLine();
  void checkLinesAfter();

private:
  void checkBytes() const;
  // The position of c from `from` on; npos when the text ends first.
  std::size_t find(std::size_t from, char c) const {
    if (from >= size_) return std::string::npos;
    const void* hit = std::memchr(text_ + from, c, size_ - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_)
               : std::string::npos;
  }
  // The end of the line that holds from: its LF, or the text's end.
  std::size_t lineEnd(std::size_t from) const { return std::min(find(from, '\n'), size_); }
  char* cut(char terminator, int slice, const char* field);
  ColourRead readColour(int slice, int line);
  void readComponent(int slice, int k, int line, ColourRead& colour);
  void warnOfColour(int slice, const ProjectSlice& fields, const ColourRead& colour);
  void skipRestOfLine(int slice);
  std::string endOfText() const;
  InputError endsBefore(int slice, const char* field) const;
  void warn(int line, const std::string& message) { warnings_.push_back({path_, line, message}); }

  char* text_;
  std::size_t size_;
  LineCounter lines_;
  const std::string& path_;
  const TextInfo& info_;
  std::vector<InputWarning>& warnings_;
  std::size_t pos_ = 0;
  int count_ = 0;
  bool countDoubted_ = false;  // a number line looked like a slice line
  std::string runOn_;          // the first colour that ran on, for a refusal
};

}  // namespace

// Each CR before an LF is gone by the walk: a CR left ends no line for it,
// though it does for an editor.
constexpr const char* kCrAlone =
    "the lines end in CR alone, with no LF: expected LF or CR LF line ends";

int ProjectParser::readCount() {
  const std::size_t end = lineEnd(0);
  if (std::memchr(text_, '\r', end) != nullptr) throw InputError(path_, 1, kCrAlone);
  const auto count = parseInt(text_, text_ + end);
  if (count.status == NumberStatus::none) {
    throw InputError(path_, 1,
                     "line 1 must hold the slice count, found " +
                         quotedExcerpt(text_, text_ + end));
  }
  if (count.status == NumberStatus::outOfRange) {
    throw InputError(path_, 1,
                     "the slice count " + quotedExcerpt(text_, count.ptr) +
                         " is beyond the 32-bit range");
  }
  if (count.value < 1) {
    throw InputError(path_, 1,
                     "the slice count must be at least 1, found " +
                         std::to_string(count.value));
  }
  checkBytes();
  if (end < size_) text_[end] = '\0';
  pos_ = end + 1;
  count_ = count.value;
  return count_;
}

// What no line of a project may hold, refused before the walk cuts any
// field: a NUL, which would cut the path or the name that holds it short,
// and a CR that no LF follows, which ends a line for an editor but not for
// the walk, so that the lines it ends would be read as one.
void ProjectParser::checkBytes() const {
  const void* nul = std::memchr(text_, '\0', size_);
  const void* cr = std::memchr(text_, '\r', size_);
  if (nul == nullptr && cr == nullptr) return;
  const auto at = [this](const void* p) {
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - text_) : size_;
  };
  if (at(nul) < at(cr)) throw InputError(path_, lines_.at(at(nul)), "found a NUL byte, expected text");
  throw InputError(path_, lines_.at(at(cr)), kCrAlone);
}

// "the file ends" or, when a TAB cut the text, where it ends.
std::string ProjectParser::endOfText() const {
  if (info_.cutAtTab) {
    return "the text ends at the TAB on line " + std::to_string(info_.tabLine);
  }
  return "the file ends";
}

InputError ProjectParser::endsBefore(int slice, const char* field) const {
  const int line = info_.cutAtTab ? info_.tabLine : lines_.at(size_ > 0 ? size_ - 1 : 0);
  const std::string what = slice < 0 ? std::string(field) + " line, expected after the slice lines"
                                     : std::string(field) + " of slice " +
                                           std::to_string(slice) + ": line 1 announces " +
                                           plural(count_, "slice") + ", but only " +
                                           plural(slice, "slice line") +
                                           (slice == 1 ? " is" : " are") + " complete";
  return InputError(path_, line, endOfText() + " before the " + what + runOn_);
}

// Cuts the field from the cursor to terminator and moves the cursor past it.
char* ProjectParser::cut(char terminator, int slice, const char* field) {
  const std::size_t end = find(pos_, terminator);
  if (end == std::string::npos) throw endsBefore(slice, field);
  char* start = text_ + pos_;
  text_[end] = '\0';
  pos_ = end + 1;
  return start;
}

ProjectSlice ProjectParser::readSlice(int i) {
  ProjectSlice slice;
  // The leading field also holds the empty lines before the slice line,
  // which begins after its last LF. A line without it is a missing line.
  char* lead = cut(' ', i, "line");
  const char* lastLf = static_cast<const char*>(
      memrchr(lead, '\n', static_cast<std::size_t>(text_ + pos_ - 1 - lead)));
  slice.line = lines_.at(static_cast<std::size_t>((lastLf ? lastLf + 1 : lead) - text_));
  slice.path = cut(' ', i, "grid path");
  if (*slice.path == '\0') {
    throw InputError(path_, slice.line,
                     "expected one space between the fields of slice " +
                         std::to_string(i) + ", found two before its grid path");
  }
  // A name that no space ends: the line stops before its colour.
  const bool nameEnds = find(pos_, ' ') != std::string::npos;
  slice.name = cut(' ', i, nameEnds || onlySpaces(text_ + pos_, text_ + lineEnd(pos_))
                               ? "name" : "colour");
  if (pos_ >= size_) throw endsBefore(i, "colour");
  const ColourRead colour = readColour(i, slice.line);
  slice.rgb = colour.rgb;
  warnOfColour(i, slice, colour);
  skipRestOfLine(i);
  return slice;
}

// Reads the colour from the opener at the cursor to its ')'.
ColourRead ProjectParser::readColour(int slice, int line) {
  ColourRead colour;
  const std::size_t opener = pos_;
  colour.written = quotedExcerpt(text_ + opener, text_ + size_);
  // A '(' after the opener, before the first component ends: the words
  // between are fields of their own, and the name or the path held a space.
  const std::size_t redEnd = std::min(find(opener + 1, ','), lineEnd(opener));
  const char* paren =
      redEnd > opener + 1
          ? static_cast<const char*>(std::memchr(text_ + opener + 1, '(', redEnd - opener - 1))
          : nullptr;
  if (paren != nullptr) {
    colour.extraSpaces = std::count(static_cast<const char*>(text_ + opener), paren, ' ');
  }
  ++pos_;  // the opener is skipped unread, whatever character it is
  for (int k = 0; k < 3; ++k) readComponent(slice, k, line, colour);
  colour.endLine = lines_.at(pos_ - 1);
  return colour;
}

// Reads component k up to its ',' (its ')' for blue) into colour.
void ProjectParser::readComponent(int slice, int k, int line, ColourRead& colour) {
  const std::size_t start = pos_;
  const std::size_t end = find(start, k < 2 ? ',' : ')');
  if (end == std::string::npos) {
    const char* next[3] = {"green", "blue", "closing ')'"};
    if (info_.cutAtTab) throw endsBefore(slice, next[k]);
    const char* lacks[3] = {"its green and blue components", "its blue component",
                            "its closing ')'"};
    throw InputError(path_, line,
                     "the colour of slice " + std::to_string(slice) + " lacks " + lacks[k] +
                         ": expected (R,G,B), found " + colour.written);
  }
  const auto value = parseInt(text_ + start, text_ + end);
  const std::string name = kComponentNames[k];
  if (value.status == NumberStatus::outOfRange) {
    const char* digits = text_ + start;
    while (isNumberSpace(*digits)) ++digits;
    throw InputError(path_, lines_.at(static_cast<std::size_t>(digits - text_)),
                     "the " + name + " component " + quotedExcerpt(digits, value.ptr) +
                         " of slice " + std::to_string(slice) +
                         " is beyond the 32-bit range");
  }
  if (value.status == NumberStatus::none && colour.noNumber.empty()) {
    colour.noNumber = "the " + name + " component of slice " + std::to_string(slice) +
                      " holds no number, found " + quotedExcerpt(text_ + start, text_ + end) +
                      ": it reads 0";
  }
  colour.runsOn = colour.runsOn || std::memchr(text_ + start, '\n', end - start) != nullptr;
  colour.rgb[static_cast<std::size_t>(k)] = value.value;
  text_[end] = '\0';
  pos_ = end + 1;
}

// The one warning a colour gets, the likeliest cause first: a colour that
// ran on explains its other oddities, and so do extra fields.
void ProjectParser::warnOfColour(int slice, const ProjectSlice& fields,
                                 const ColourRead& colour) {
  const std::string which = "slice " + std::to_string(slice);
  if (colour.runsOn) {
    const std::string to = std::to_string(colour.endLine);
    warn(fields.line, "the colour of " + which + " " + colour.written +
                          " lacks a component or its ')': it runs on to line " + to +
                          " and reads " + colourText(colour.rgb));
    if (runOn_.empty()) {
      runOn_ = "; the colour of " + which + " on line " + std::to_string(fields.line) +
               " runs on to line " + to;
    }
  } else if (colour.extraSpaces >= 0) {
    // Lead, path, name, one more for each space up to the '(', the colour.
    warn(fields.line, "the line of " + which + " holds " +
                          std::to_string(3 + colour.extraSpaces + 1) +
                          " fields, expected 4 (LEAD PATH NAME (R,G,B)): a path or a "
                          "name holds no spaces; read as grid path '" + fields.path +
                          "', name '" + fields.name + "', colour " +
                          colourText(colour.rgb));
  } else if (!colour.noNumber.empty()) {
    warn(fields.line, colour.noNumber);
  }
}

// What follows a colour's ')' on its line is read by nothing.
void ProjectParser::skipRestOfLine(int slice) {
  const std::size_t end = lineEnd(pos_);
  if (end > pos_) {
    const int line = lines_.at(pos_);
    const char* first = text_ + pos_;
    while (*first == ' ') ++first;
    if (first == text_ + end) {
      warn(line, "spaces after the colour of slice " + std::to_string(slice) +
                     " are ignored: a slice line ends at ')'");
    } else {
      warn(line, "text after the colour of slice " + std::to_string(slice) +
                     " is ignored: " + quotedExcerpt(first, text_ + end));
    }
  }
  pos_ = std::min(end + 1, size_);
}

double ProjectParser::readNumberLine(int k) {
  const std::string name = kNumberLineNames[k];
  if (pos_ >= size_) throw endsBefore(-1, kNumberLineNames[k]);
  const int line = lines_.at(pos_);
  const std::size_t end = lineEnd(pos_);
  const char* start = text_ + pos_;
  const auto value = parseDouble(start, text_ + end);
  const std::string found = quotedExcerpt(start, text_ + end);
  if (value.status == NumberStatus::none) {
    throw InputError(path_, line, "expected the " + name + ", found " + found);
  }
  if (k < 2 && !std::isfinite(value.value)) {
    throw InputError(path_, line,
                     "the " + name + " must be a finite number, found " + found);
  }
  if (k == 2 && (!std::isfinite(value.value) || value.value == 0.0)) {
    throw InputError(path_, line,
                     "the vertical scale must be a finite number other than 0, found " +
                         found);
  }
  if (!onlySpaces(value.ptr, text_ + end)) {
    if (looksLikeSliceLine(start, text_ + end)) {
      countDoubted_ = true;
      warn(line, "the " + name + " line looks like a slice line: line 1 announces " +
                     plural(count_, "slice") + "; it reads as the " + name + " " +
                     messageNumber(value.value));
    } else {
      warn(line, "the " + name + " line holds more than its number: " + found +
                     " reads as " + messageNumber(value.value));
    }
  }
  if (end < size_) text_[end] = '\0';
  pos_ = end + 1;
  return value.value;
}

// The line after the vertical scale's, when it is a values line; the
// cursor then moves past it. One meant as a values line that declares no
// sense is said, and passed over too.
std::optional<ValueSense> ProjectParser::readValuesLine() {
  if (pos_ >= size_) return std::nullopt;
  const std::size_t end = lineEnd(pos_);
  const char* first = text_ + pos_;
  const char* last = text_ + end;
  const std::optional<ValueSense> sense = declaredBy(first, last);
  if (!sense && !meantAsValuesLine(first, last)) return std::nullopt;
  if (!sense) {
    warn(lines_.at(pos_), "the values line " + quotedLine(first, last) +
                              " is ignored: expected 'values depth' or 'values elevation'");
  }
  pos_ = end + 1;
  return sense;
}

void ProjectParser::checkLinesAfter() {
  bool valuesSaid = false;
  for (std::size_t at = pos_; at < size_ && !(countDoubted_ && valuesSaid);) {
    const std::size_t end = lineEnd(at);
    if (!countDoubted_ && looksLikeSliceLine(text_ + at, text_ + end)) {
      countDoubted_ = true;
      warn(lines_.at(at), "a slice line after the vertical scale: line 1 announces " +
                              plural(count_, "slice") + ", and it is read by nothing");
    }
    // As after an empty line: only the line right after the scale's counts.
    if (!valuesSaid && declaredBy(text_ + at, text_ + end)) {
      valuesSaid = true;
      warn(lines_.at(at), "the values line " + quotedLine(text_ + at, text_ + end) +
                              " is read by nothing: it belongs on the line right after "
                              "the vertical scale");
    }
    at = end + 1;
  }
}

void getProjectFile::setFile(const char* path) { filePath = path; }

void getProjectFile::getLinesProjectFile() {
  textInfo = readText(filePath, fileContent, kTextFileLimit);
}

void getProjectFile::setText(const char* data, std::size_t size) {
  TextBuffer buffer;
  textInfo = takeText(data, size, buffer);
  fileContent.assign(buffer.data(), buffer.size());
}

void getProjectFile::analyzeProjectFileContent() {
  const std::string path = filePath;
  warnings.clear();
  ProjectParser parser(fileContent, path, textInfo, warnings);
  const int n = parser.readCount();
  // Nothing is sized from the count: a count far beyond the lines present
  // must end in a message, not in an allocation.
  slices.clear();
  for (int i = 0; i < n; ++i) slices.push_back(parser.readSlice(i));
  numberSlices = n;
  for (int k = 0; k < 3; ++k) projectionParams[k] = parser.readNumberLine(k);
  declaredSense = parser.readValuesLine();
  parser.checkLinesAfter();
}

void getProjectFile::getProjectionParams(double* params) const {
  for (int k = 0; k < 3; ++k) params[k] = projectionParams[k];
}

}  // namespace borehole
