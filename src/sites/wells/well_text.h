// A well file's text as its readers take it: its lines, and the words and
// numbers on them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace borehole {

// The lines of a well file, cut as a list of locations is cut (at LF, CR LF
// or a lone CR), a UTF-8 byte order mark dropped. line(n) is 1-based.
struct WellText {
  std::string label;
  std::vector<std::string> lines;

  int count() const { return static_cast<int>(lines.size()); }
  const std::string& line(int n) const { return lines[static_cast<std::size_t>(n - 1)]; }
};

// Throws InputError(label, line, ...) for a NUL byte.
WellText wellText(std::string_view text, const std::string& label);
// The same for the file at path, read as a list of locations is read:
// throws InputError naming label, with the system's reason, when it cannot
// be opened or read, and when it is larger than any list may be.
WellText readWellText(const char* path, const std::string& label);

// A line of a well file as the readers take it, n 1-based.
using LineTake = std::function<void(std::string_view line, int n)>;

// Cuts a well file's text into lines as it comes, a block at a time, as
// wellText cuts it, and hands each line to take: only the line being taken
// stands in memory. Throws InputError(label, line, ...) for a NUL byte.
class WellLines {
public:
  WellLines(const std::string& label, LineTake take);
  ~WellLines();
  WellLines(const WellLines&) = delete;
  WellLines& operator=(const WellLines&) = delete;

  void feed(std::string_view block);
  // The end of the text: hands on a last line without a line end.
  void finish();

private:
  struct Cut;
  std::unique_ptr<Cut> cut_;
};

// Hands each line of text to take in turn, cut and checked as wellText
// cuts it, without keeping any: only the line being taken stands in
// memory.
void eachLine(std::string_view text, const std::string& label, const LineTake& take);
// The same for the file at path, refused as readWellText refuses it.
void eachFileLine(const char* path, const std::string& label, const LineTake& take);

// text without the blanks (spaces, TABs, CRs) around it.
std::string_view trimmed(std::string_view text);
// The words of text, split at blanks.
std::vector<std::string_view> wordsOf(std::string_view text);

// The whole of text as one number by the number rule, when it is one and
// finite; blanks around it are allowed.
std::optional<double> finiteNumber(std::string_view text);

}  // namespace borehole
