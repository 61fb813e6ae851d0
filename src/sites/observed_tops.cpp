/*
 * Reads a table of observed tops from a file or from text in memory, one line at a time. Each line
 * goes to TopsReader::take, which passes it to a CsvTable. When that line is the header,
 * topColumns finds the column indices once and refuses a header lacking the needed columns. Each
 * later record becomes an ObservedTop: its well and surface are required, and its md and depth are
 * optional, but at least one must be given. finish closes the table and refuses one with no header
 * or no tops.
 */
#include "sites/observed_tops.h"

#include <cstddef>
#include <initializer_list>

#include "core/input_error.h"
#include "core/text_file.h"
#include "sites/wells/csv_table.h"
#include "sites/wells/well_text.h"

namespace borehole {
namespace {

constexpr std::size_t kNone = CsvTable::kNone;

// The columns of a table of tops, found in its header.
struct TopColumns {
  std::size_t well = kNone, surface = kNone, md = kNone, depth = kNone;
  TopDepth depthFrom = TopDepth::none;
};

TopColumns topColumns(const CsvTable& table) {
  TopColumns c;
  c.well = table.column({"well"});
  c.surface = table.column({"surface", "horizon", "top", "formation", "name"});
  c.md = table.column({"md"});
  // The depth columns are tried in this order, and the first one present wins and sets depthFrom,
  // so a header with both z and tvd reads z.
  const std::pair<const char*, TopDepth> depths[] = {
      {"tvdss", TopDepth::tvdss}, {"z", TopDepth::z}, {"tvd", TopDepth::tvd}};
  for (const auto& [name, from] : depths) {
    if (c.depth != kNone) break;
    c.depth = table.column({name});
    if (c.depth != kNone) c.depthFrom = from;
  }
  const int line = table.headerLine();
  if (c.well == kNone) throw InputError(table.label(), line, "the header names no column well");
  if (c.surface == kNone) {
    throw InputError(table.label(), line,
                     "the header names no column surface, horizon, top, formation or name");
  }
  if (c.md == kNone && c.depth == kNone) {
    throw InputError(table.label(), line, "the header names no column md, tvdss, z or tvd");
  }
  return c;
}

// The message counts fields from 1, so an empty field at column index 2 is reported as field 3.
std::string neededText(const CsvTable& table, std::size_t field, const char* what) {
  const std::string_view text = table.text(field);
  if (text.empty()) {
    throw InputError(table.label(), table.line(),
                     std::string("expected ") + what + " in column " +
                         quotedExcerpt(table.columnName(field)) + " (field " +
                         std::to_string(field + 1) + "), found an empty field");
  }
  return std::string(text);
}

// The field's number; none when the column is missing or the field empty.
std::optional<double> optionalNumber(const CsvTable& table, std::size_t field) {
  if (field == kNone || table.text(field).empty()) return std::nullopt;
  return table.number(field);
}

class TopsReader {
public:
  explicit TopsReader(const std::string& label) : table_(label) { tops_.label = label; }

  void take(std::string_view line, int n) {
    if (!table_.take(line, n)) {
      // Records only come after the header, so columns_ is filled, and holds a well and a surface
      // column, before the first record is built.
      if (n == table_.headerLine()) columns_ = topColumns(table_);
      return;
    }
    ObservedTop top;
    top.line = table_.line();
    top.well = neededText(table_, columns_.well, "a well name");
    top.surface = neededText(table_, columns_.surface, "a surface name");
    top.md = optionalNumber(table_, columns_.md);
    top.depth = optionalNumber(table_, columns_.depth);
    // depthFrom stays none for a record that gives only md, even when the table has a depth
    // column.
    if (top.depth) top.depthFrom = columns_.depthFrom;
    if (!top.md && !top.depth) {
      throw InputError(table_.label(), top.line,
                       "the top of " + top.surface + " in well " + top.well +
                           " gives neither an md nor a depth");
    }
    tops_.tops.push_back(std::move(top));
  }

  ObservedTops finish() {
    table_.finish();
    if (table_.headerLine() == 0) {
      throw InputError(table_.label(), 0,
                       "expected a header line naming columns well, surface and md or tvdss, "
                       "found none");
    }
    if (tops_.tops.empty()) {
      throw InputError(table_.label(), 0, "the file holds no top below its header");
    }
    return std::move(tops_);
  }

private:
  CsvTable table_;
  TopColumns columns_;
  ObservedTops tops_;
};

}  // namespace

ObservedTops readTopsFile(const char* path, const std::string& label) {
  TopsReader reader(label);
  // Every line and its number go to the reader before finish is called.
  eachFileLine(path, label, [&reader](std::string_view line, int n) { reader.take(line, n); });
  return reader.finish();
}

ObservedTops readTops(std::string_view text, const std::string& label) {
  TopsReader reader(label);
  eachLine(text, label, [&reader](std::string_view line, int n) { reader.take(line, n); });
  return reader.finish();
}

}  // namespace borehole
