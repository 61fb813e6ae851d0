#include "sites/wells/well_text.h"

#include <cmath>

#include "core/input_error.h"
#include "core/number.h"
#include "core/reread_file.h"
#include "core/text_file.h"
#include "sites/list_lines.h"

namespace borehole {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Takes the lines ListLines hands on.
class LineTaker {
public:
  LineTaker(const std::string& label, const LineTake& take) : label_(label), take_(take) {}

  void take(std::string_view line) {
    // Every line counts, blank ones too, so the number given to take and to an error is the file's
    // own line number.
    ++n_;
    // A well file is text: a NUL is no character any of its lines may hold.
    if (line.find('\0') != std::string_view::npos) {
      throw InputError(label_, n_, "found a NUL byte, expected text");
    }
    if (n_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    take_(line, n_);
  }

private:
  const std::string& label_;
  const LineTake& take_;
  int n_ = 0;
};

LineTake collectInto(WellText& text) {
  // The lambda holds a reference to text, so it must not outlive the WellText it fills; in
  // wellText and readWellText it dies within the call.
  return [&text](std::string_view line, int) { text.lines.emplace_back(line); };
}

}  // namespace

// The members are built in declaration order: label and take come before taker, which refers to
// them, and taker before lines, whose lambda calls it. The Cut lives behind a unique_ptr, so these
// references and the captured this keep pointing at the same object.
struct WellLines::Cut {
  Cut(const std::string& label, LineTake take)
      : label(label), take(std::move(take)), taker(this->label, this->take),
        lines([this](std::string_view line) { taker.take(line); }) {}
  std::string label;
  LineTake take;
  LineTaker taker;
  ListLines lines;
};

WellLines::WellLines(const std::string& label, LineTake take)
    : cut_(std::make_unique<Cut>(label, std::move(take))) {}
WellLines::~WellLines() = default;
void WellLines::feed(std::string_view block) { cut_->lines.feed(block); }
void WellLines::finish() { cut_->lines.finish(); }

void eachLine(std::string_view text, const std::string& label, const LineTake& take) {
  WellLines lines(label, take);
  lines.feed(text);
  lines.finish();
}

void eachFileLine(const char* path, const std::string& label, const LineTake& take) {
  // A well file is text a person or a program wrote: a device that never
  // ends is refused once it passes what any list holds.
  RereadFile file(path, label, kTextFileLimit);
  WellLines lines(label, take);
  file.read([&lines](std::string_view block) { lines.feed(block); });
  lines.finish();
}

WellText wellText(std::string_view text, const std::string& label) {
  WellText result{label, {}};
  eachLine(text, label, collectInto(result));
  return result;
}

WellText readWellText(const char* path, const std::string& label) {
  WellText result{label, {}};
  eachFileLine(path, label, collectInto(result));
  return result;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  // For example, " a\t b " gives "a" and "b"; the test i > first drops the empty word a trailing
  // run of blanks would make. The views point into text and are valid only while text is.
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    const std::size_t first = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    if (i > first) words.push_back(text.substr(first, i - first));
  }
  return words;
}

std::optional<double> finiteNumber(std::string_view text) {
  text = trimmed(text);
  const char* const last = text.data() + text.size();
  // The number must fill the whole trimmed text: ptr != last refuses "12m", an empty text is
  // refused, and isfinite refuses an infinite or NaN value.
  const auto number = parseDouble(text.data(), last);
  if (text.empty() || number.status != NumberStatus::ok || number.ptr != last ||
      !std::isfinite(number.value)) {
    return std::nullopt;
  }
  return number.value;
}

}  // namespace borehole
