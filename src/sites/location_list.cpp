#include "sites/location_list.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <vector>

#include "core/input_error.h"
#include "core/number.h"
#include "core/posix_file.h"
#include "core/text_file.h"
#include "core/text_format.h"
#include "sites/csv_fields.h"
#include "sites/list_lines.h"

namespace borehole {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Takes a list a line at a time, as a string or a file gives it, and adds
// its sites.
class ListParser {
public:
  ListParser(const std::string& label, SiteList& sites)
      : label_(label), sites_(sites) {
    sites_.beginOrigin(label);
  }

  void take(std::string_view line);  // one line, without its line end
  void finish() const;

private:
  struct Column {
    std::size_t field = kNone;
    std::string name;  // as the header writes it
  };

  bool takeHeader(std::string_view line);
  void takeLine(std::string_view content);
  void takeRecord(std::string_view record, int line);
  double numberIn(const Column& column, std::size_t count, int line) const;

  const std::string& label_;
  SiteList& sites_;
  int line_ = 0;
  std::size_t taken_ = 0;  // sites added from this list
  enum class Layout { undecided, lines, header } layout_ = Layout::undecided;
  char delimiter_ = ',';
  Column x_, y_, name_;
  std::string pending_;  // a record whose quoted field goes on
  int pendingLine_ = 0;  // its first line; 0 when none
  QuoteScan quotes_;     // of the record being read
  std::vector<std::string> fields_;
  std::string problem_;
};

void ListParser::take(std::string_view line) {
  ++line_;
  // A list is text: a NUL is no character any field may hold.
  if (line.find('\0') != kNone) throw InputError(label_, line_, "found a NUL byte, expected text");
  if (line_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  if (pendingLine_ > 0) {
    pending_ += '\n';
    pending_.append(line);
    if (quotes_.take(line, line_)) return;
    takeRecord(pending_, pendingLine_);
    pendingLine_ = 0;
    return;
  }
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == kNone) return;
  // Below a header a '#' is data, as a spreadsheet writes a well named #1.
  if (line[first] == '#' && layout_ != Layout::header) return;
  switch (layout_) {
    case Layout::undecided:
      if (takeHeader(line)) return;
      layout_ = Layout::lines;
      takeLine(line.substr(first));
      return;
    case Layout::lines: takeLine(line.substr(first)); return;
    case Layout::header:
      quotes_.begin(delimiter_);
      if (quotes_.take(line, line_)) {
        pending_.assign(line);
        pendingLine_ = line_;
        return;
      }
      takeRecord(line, line_);
      return;
  }
}

void ListParser::finish() const {
  if (pendingLine_ > 0) {
    throw InputError(label_, quotes_.openLine(),
                     "a quoted field opened on this line is not closed before the end "
                     "of the list");
  }
  // A list given holds what the run is for: an empty one is a slip (the
  // wrong file, a spreadsheet saved before its rows were pasted).
  if (taken_ == 0) {
    throw InputError(label_, 0,
                     layout_ == Layout::header ? "the list holds no location below its header"
                                               : "the list holds no location");
  }
}

// The first line is a header when it names columns x and y.
bool ListParser::takeHeader(std::string_view line) {
  delimiter_ = line.find('\t') != kNone ? '\t' : ',';
  const std::size_t count = splitFields(line, delimiter_, fields_, problem_);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& field = fields_[i];
    for (Column* column : {&x_, &y_}) {
      if (!sameWord(field, column == &x_ ? "x" : "y")) continue;
      if (column->field != kNone) {
        throw InputError(label_, line_,
                         "the header names column " + quotedExcerpt(field) + " twice: fields " +
                             std::to_string(column->field + 1) + " and " +
                             std::to_string(i + 1));
      }
      *column = {i, field};
    }
    if (name_.field == kNone &&
        (sameWord(field, "id") || sameWord(field, "name") || sameWord(field, "well"))) {
      name_ = {i, field};
    }
  }
  if (x_.field != kNone && y_.field != kNone) {
    layout_ = Layout::header;
    return true;
  }
  x_ = y_ = name_ = {};
  return false;
}

void ListParser::takeLine(std::string_view content) {
  const auto site = parseSite(content);
  if (!site) {
    // The first line may have been meant as a header.
    const char* header = taken_ == 0 ? ", or a header line naming columns x and y" : "";
    throw InputError(label_, line_,
                     std::string("expected a location as 'X,Y' or 'X Y'") + header +
                         ", found " + quotedExcerpt(content));
  }
  sites_.add(site->x, site->y, site->name, line_);
  ++taken_;
}

void ListParser::takeRecord(std::string_view record, int line) {
  const std::size_t count = splitFields(record, delimiter_, fields_, problem_);
  if (count == 0) throw InputError(label_, line, problem_);
  bool empty = true;
  for (std::size_t i = 0; i < count && empty; ++i) empty = fields_[i].empty();
  if (empty) return;  // spreadsheets write rows of bare delimiters
  const double x = numberIn(x_, count, line);
  const double y = numberIn(y_, count, line);
  const std::string_view name =
      name_.field < count ? std::string_view(fields_[name_.field]) : std::string_view();
  sites_.add(x, y, name, line);
  ++taken_;
}

double ListParser::numberIn(const Column& column, std::size_t count, int line) const {
  const std::string where = "column " + quotedExcerpt(column.name) + " (field " +
                            std::to_string(column.field + 1) + ")";
  if (column.field >= count) {
    throw InputError(label_, line,
                     "expected a number in " + where + ", found only " +
                         plural(static_cast<long long>(count), "field"));
  }
  const std::string& text = fields_[column.field];
  const char* const last = text.data() + text.size();
  const auto number = parseDouble(text.data(), last);
  if (number.status != NumberStatus::ok || number.ptr != last || !std::isfinite(number.value)) {
    throw InputError(label_, line,
                     "expected a number in " + where + ", found " +
                         (text.empty() ? std::string("an empty field") : quotedExcerpt(text)));
  }
  return number.value;
}

// About how many sites a regular file holds, to reserve them at once:
// growing a vector of millions would hold the old and the new room at the
// same time. Its line ends that follow text (a CR LF pair counts once, and
// blank lines not at all, so that a file of newlines reserves nothing).
std::size_t countLines(int fd, const std::string& label) {
  std::vector<char> block(std::size_t{1} << 16);
  std::size_t lines = 1;
  bool afterText = false;
  while (const std::size_t got = readSome(fd, block.data(), block.size(), label)) {
    for (std::size_t i = 0; i < got; ++i) {
      const bool end = block[i] == '\n' || block[i] == '\r';
      lines += end && afterText;
      afterText = !end;
    }
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    throw InputError(label, 0, "cannot read: " + systemReason(errno));
  }
  return lines;
}

}  // namespace

void readSiteList(std::string_view text, const std::string& label, SiteList& sites) {
  ListParser parser(label, sites);
  ListLines lines([&parser](std::string_view line) { parser.take(line); });
  lines.feed(text);
  lines.finish();
  parser.finish();
}

void readSiteFile(const char* path, const std::string& label, SiteList& sites) {
  const InputFile file = openInput(path, label);
  const int fd = file.fd.get();
  // A list is text a person or a spreadsheet wrote: a device that never
  // ends (/dev/zero) is refused once it passes what any list holds.
  if (file.regular() && static_cast<std::size_t>(file.info.st_size) > kTextFileLimit) {
    throw fileTooLarge(label, static_cast<std::size_t>(file.info.st_size), kTextFileLimit);
  }
  if (file.regular()) sites.reserve(sites.size() + countLines(fd, label));
  std::size_t total = 0;

  ListParser parser(label, sites);
  ListLines lines([&parser](std::string_view line) { parser.take(line); });
  std::vector<char> block(std::size_t{1} << 16);
  while (const std::size_t got = readSome(fd, block.data(), block.size(), label)) {
    total += got;
    if (total > kTextFileLimit) throw readPastLimit(label, kTextFileLimit);
    lines.feed(std::string_view(block.data(), got));
  }
  lines.finish();
  parser.finish();
}

}  // namespace borehole
