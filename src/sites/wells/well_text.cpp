#include "sites/wells/well_text.h"

#include <cmath>

#include "core/input_error.h"
#include "core/number.h"
#include "core/posix_file.h"
#include "core/text_file.h"
#include "sites/list_lines.h"

namespace borehole {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Takes the lines ListLines hands on.
class LineTaker {
public:
  explicit LineTaker(WellText& text) : text_(text) {}

  void take(std::string_view line) {
    const int n = text_.count() + 1;
    // A well file is text: a NUL is no character any of its lines may hold.
    if (line.find('\0') != std::string_view::npos) {
      throw InputError(text_.label, n, "found a NUL byte, expected text");
    }
    if (n == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    text_.lines.emplace_back(line);
  }

private:
  WellText& text_;
};

}  // namespace

WellText wellText(std::string_view text, const std::string& label) {
  WellText result{label, {}};
  LineTaker taker(result);
  ListLines lines([&taker](std::string_view line) { taker.take(line); });
  lines.feed(text);
  lines.finish();
  return result;
}

WellText readWellText(const char* path, const std::string& label) {
  const InputFile file = openInput(path, label);
  // A well file is text a person or a program wrote: a device that never
  // ends is refused once it passes what any list holds.
  if (file.regular() && static_cast<std::size_t>(file.info.st_size) > kTextFileLimit) {
    throw fileTooLarge(label, static_cast<std::size_t>(file.info.st_size), kTextFileLimit);
  }
  WellText result{label, {}};
  LineTaker taker(result);
  ListLines lines([&taker](std::string_view line) { taker.take(line); });
  std::vector<char> block(std::size_t{1} << 16);
  std::size_t total = 0;
  while (const std::size_t got = readSome(file.fd.get(), block.data(), block.size(), label)) {
    total += got;
    if (total > kTextFileLimit) throw readPastLimit(label, kTextFileLimit);
    lines.feed(std::string_view(block.data(), got));
  }
  lines.finish();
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
  const auto number = parseDouble(text.data(), last);
  if (text.empty() || number.status != NumberStatus::ok || number.ptr != last ||
      !std::isfinite(number.value)) {
    return std::nullopt;
  }
  return number.value;
}

}  // namespace borehole
