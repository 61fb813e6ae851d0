/*
 * Builds the wide layout, where one row stands for a location or a well and each slice's fields
 * sit side by side in their own columns. WideRows does the format work for both writers: begin
 * gives the heading line (or JSON's opening bracket), row turns one row's cell texts into a line,
 * and end closes the JSON array. Calls must therefore run begin, then rows indexed from 0, then
 * end. WideWriter fills a location's cells from LocationCells, while TopsWriter fills a well's
 * cells from the pick chosenPick takes for each slice; both name their slice columns through
 * wideSliceNames.
 */
#include "render/log/wide_log.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string_view>

#include "core/text_format.h"
#include "render/log/csv_columns.h"
#include "render/log/location_cells.h"
#include "render/log/record_text.h"

namespace borehole {
namespace {

// A text cell is quoted as a CSV field in csv and as a JSON string in json; a number cell goes out
// as its text stands, so it must already be a valid JSON number or empty.
enum class Kind { number, text };

// The rows of a wide layout in one format: the headings, then each row's
// cells (empty where the record has none).
class WideRows {
public:
  // fields: the name of each cell's field (md, value, status, ...).
  WideRows(LogFormat format, std::vector<std::string> headings, std::vector<Kind> kinds,
           std::vector<std::string> fields, const std::optional<int>& decimals)
      : format_(format), headings_(std::move(headings)), kinds_(std::move(kinds)),
        fields_(std::move(fields)), decimals_(decimals) {
    // Each table column is at least kTableWidth wide, wider when its heading's byte count is
    // larger; a longer cell is not cut and pushes the rest of its row right.
    for (const std::string& h : headings_) widths_.push_back(std::max(kTableWidth, h.size()));
  }

  std::string begin() const {
    if (format_ == LogFormat::json) return "[";
    std::string line;
    for (std::size_t c = 0; c < headings_.size(); ++c) {
      if (c > 0) line += format_ == LogFormat::csv ? "," : "  ";
      line += format_ == LogFormat::csv ? csvField(headings_[c]) : pad(headings_[c], widths_[c], true);
    }
    trimEnd(line, 0);
    return line + '\n';
  }

  // Row index (from 0) of the cells, each a CSV field's text (quoted for a
  // text cell only in csv, where it is quoted as a CSV field).
  void row(std::size_t index, const std::vector<std::string>& cells, std::string& out) const {
    const std::size_t start = out.size();
    if (format_ == LogFormat::json) {
      // The comma goes before every object but the first, and no newline follows the closing
      // brace; end supplies the last newline and the bracket.
      out += index > 0 ? ",\n  {" : "\n  {";
      for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) out += ", ";
        out += jsonText(headings_[c]);
        out += ": ";
        // An empty cell means the record has no such field, which JSON shows as null rather than
        // an empty string.
        if (cells[c].empty()) {
          out += "null";
        } else {
          out += kinds_[c] == Kind::text ? jsonText(cells[c]) : cells[c];
        }
      }
      out += '}';
      return;
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (format_ == LogFormat::csv) {
        if (c > 0) out += ',';
        out += kinds_[c] == Kind::text ? csvField(cells[c]) : cells[c];
      } else {
        if (c > 0) out += "  ";
        out += pad(tableCell(cells[c], fields_[c], decimals_), widths_[c], true);
      }
    }
    trimEnd(out, start);
    out += '\n';
  }

  // rows is how many rows were written: with none, the bracket closes straight after the opening
  // one and gives [] on one line; otherwise the last object needs a newline before it.
  std::string end(std::size_t rows) const {
    if (format_ != LogFormat::json) return "";
    return rows > 0 ? "\n]\n" : "]\n";
  }

private:
  static void trimEnd(std::string& text, std::size_t from) {
    while (text.size() > from && text.back() == ' ') text.pop_back();
  }

  LogFormat format_;
  std::vector<std::string> headings_;
  std::vector<Kind> kinds_;
  std::vector<std::string> fields_;
  std::optional<int> decimals_;
  std::vector<std::size_t> widths_;
};

// Where each field of a location's wide row lies in the long record:
// fields of the location, then those of each slice.
struct WideField {
  std::size_t longField;  // index into locationFields
  bool perSlice;
  Kind kind;
};

// x, y, id and distance appear once a row; every other field repeats per slice, and only status
// and id are text. Example: the index of status gives perSlice true and Kind::text.
WideField wideField(std::size_t i) {
  const std::vector<std::string> names = locationFields(true);
  const std::string& n = names[i];
  const bool location = n == "x" || n == "y" || n == "id" || n == "distance";
  return {i, !location, n == "status" || n == "id" ? Kind::text : Kind::number};
}

class WideWriter : public LogWriter {
public:
  WideWriter(LogFormat format, std::ostream& out, const Project& project,
             const LogSettings& settings)
      : LogWriter(out),
        project_(project),
        sense_(settings.sense),
        cells_(project, settings.sense, settings.datum, settings.decimals) {
    const bool section = !settings.along.empty();
    const std::vector<std::string> names = locationFields(section);
    std::vector<std::size_t> chosen = settings.columns;
    // Without --columns, fixed indices into the field names are used, with id only when the run
    // names its locations and one more only for a section.
    if (chosen.empty()) {
      chosen = {0, 1};
      if (settings.named) chosen.push_back(field::id);
      if (section) chosen.push_back(16);
      chosen.push_back(7);
    }
    std::vector<std::string> headings, fieldNames;
    std::vector<Kind> kinds;
    for (const std::size_t i : chosen) {
      const WideField f = wideField(i);
      if (f.perSlice) continue;
      fields_.push_back(f);
      headings.push_back(names[i]);
      fieldNames.push_back(names[i]);
      kinds.push_back(f.kind);
    }
    const std::vector<std::string> sliceNames = wideSliceNames(project);
    // Per-slice fields are grouped by slice, each slice repeating the chosen order. Example:
    // slices top and base with value and status chosen give top, top_status, base, base_status.
    for (std::size_t k = 0; k < sliceNames.size(); ++k) {
      for (const std::size_t i : chosen) {
        const WideField f = wideField(i);
        if (!f.perSlice) continue;
        fields_.push_back(f);
        slices_.push_back(k);
        headings.push_back(names[i] == "value" ? sliceNames[k] : sliceNames[k] + "_" + names[i]);
        fieldNames.push_back(names[i]);
        kinds.push_back(f.kind);
      }
    }
    // slices_ holds one entry per per-slice column, so the difference is the number of location
    // columns leading fields_.
    locationFields_ = fields_.size() - slices_.size();
    rows_ = std::make_unique<WideRows>(format, std::move(headings), std::move(kinds),
                                       std::move(fieldNames), settings.decimals);
  }

  void begin(std::size_t) override { out_ << rows_->begin(); }
  void record(std::size_t index, const NamedSite& site, const LocationColumn& column,
              std::ostream& out) const override {
    // record is const, so its scratch buffers are thread_local rather than members; they keep
    // their capacity from one record to the next.
    thread_local std::vector<SliceReading> readings;
    thread_local LocationCells::Record record;
    thread_local std::vector<std::string> cells;
    thread_local std::string line;
    readingsOf(column, sense_, readings);
    cells_.take(record, column, site, readings);
    cells.resize(fields_.size());
    for (std::size_t c = 0; c < fields_.size(); ++c) {
      // Location columns pass slice 0; per-slice columns find their slice in slices_ by their
      // offset past the location columns.
      const std::size_t k = c < locationFields_ ? 0 : slices_[c - locationFields_];
      cells[c].clear();
      cells_.append(cells[c], record, fields_[c].longField, k, false);
    }
    line.clear();
    rows_->row(index, cells, line);
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
  void end() override { out_ << rows_->end(written()); }

private:
  const Project& project_;
  const ValueSense sense_;
  const LocationCells cells_;        // each cell's text, as the CSV writes it unquoted
  std::vector<WideField> fields_;    // the location's, then each slice's
  std::vector<std::size_t> slices_;  // the slice of each of the slices' fields
  std::size_t locationFields_ = 0;
  std::unique_ptr<WideRows> rows_;
};

class TopsWriter : public WellLogWriter {
public:
  TopsWriter(LogFormat format, std::ostream& out, const Project& project,
             std::vector<std::size_t> columns, PickChoice choice, ValueSense sense,
             const std::optional<int>& decimals)
      : out_(out), project_(project), choice_(choice), sense_(sense), decimals_(decimals) {
    const std::vector<std::string> names = topsFields();
    if (columns.empty()) columns = {0, 1, 2};  // well, md, tvdss
    std::vector<std::string> headings, fieldNames;
    std::vector<Kind> kinds;
    // The well's name is taken out first so it leads the row; each 0 in columns adds another name
    // column.
    for (const std::size_t i : columns) {
      if (i != 0) continue;
      fields_.push_back({names[i], -1});
      headings.push_back("well");
      fieldNames.push_back("well");
      kinds.push_back(Kind::text);
    }
    const std::vector<std::string> sliceNames = wideSliceNames(project);
    for (std::size_t k = 0; k < sliceNames.size(); ++k) {
      for (const std::size_t i : columns) {
        if (i == 0) continue;
        fields_.push_back({names[i], static_cast<int>(k)});
        headings.push_back(sliceNames[k] + "_" + names[i]);
        fieldNames.push_back(names[i]);
        kinds.push_back(names[i] == "direction" || names[i] == "status" ? Kind::text
                                                                        : Kind::number);
      }
    }
    rows_ = std::make_unique<WideRows>(format, std::move(headings), std::move(kinds),
                                       std::move(fieldNames), decimals);
  }

  void begin() override { out_ << rows_->begin(); }
  void write(const WellPath& well, const std::vector<WellRecord>& records) override;
  void end() override { out_ << rows_->end(count_); }

private:
  struct Field {
    std::string name;  // of topsFields
    int slice;         // -1 for the well's own
  };

  std::string cell(const Field& f, const std::string& wellName,
                   const std::vector<WellRecord>& records,
                   const std::vector<const WellRecord*>& picks) const;

  std::ostream& out_;
  const Project& project_;
  const PickChoice choice_;
  const ValueSense sense_;
  const std::optional<int> decimals_;
  std::vector<Field> fields_;
  std::unique_ptr<WideRows> rows_;
  std::size_t count_ = 0;
};


std::string TopsWriter::cell(const Field& f, const std::string& wellName,
                             const std::vector<WellRecord>& records,
                             const std::vector<const WellRecord*>& picks) const {
  if (f.slice < 0) return wellName;
  const WellRecord* pick = picks[static_cast<std::size_t>(f.slice)];
  const std::string& name = f.name;
  // Status is given even without a pick: ok when one was chosen, else the status of the slice's
  // first record in records' order, else empty when the well has no record on it.
  if (name == "status") {
    if (pick) return wellStatusName(WellStatus::ok);
    for (const WellRecord& r : records) {
      if (r.slice == f.slice) return wellStatusName(r.status);
    }
    return "";
  }
  if (!pick) return "";
  const auto numberText = [this](double value) {
    std::string text;
    appendShortest(text, value, decimals_);
    return text;
  };
  if (name == "md") return numberText(pick->md);
  if (name == "tvdss") return numberText(pickTvdss(*pick, sense_));
  if (name == "x") return numberText(pick->x);
  if (name == "y") return numberText(pick->y);
  if (name == "z") return numberText(pick->z);
  if (name == "tvd") return pick->tvd ? numberText(*pick->tvd) : "";
  // Among topsFields' names only direction reaches this point.
  return pick->down ? "down" : "up";
}

void TopsWriter::write(const WellPath& well, const std::vector<WellRecord>& records) {
  // Each slice's pick, chosen once for all its fields.
  std::vector<const WellRecord*> picks;
  // Each slice's pick is chosen once per well and shared by all of that slice's fields.
  for (int k = 0; k < project_.sliceCount(); ++k) {
    picks.push_back(chosenPick(records, k, choice_, sense_));
  }
  std::vector<std::string> cells;
  for (const Field& f : fields_) cells.push_back(cell(f, well.name, records, picks));
  std::string line;
  rows_->row(count_++, cells, line);
  out_ << line;
}

}  // namespace

// seen counts each name's uses, and from the second use on the count is appended. Example: top,
// base, top give top, base, top_2.
std::vector<std::string> wideSliceNames(const Project& project) {
  std::vector<std::string> names;
  std::map<std::string, int> seen;
  for (const Slice& slice : project.slices) {
    const int n = ++seen[slice.name];
    names.push_back(n == 1 ? slice.name : slice.name + "_" + std::to_string(n));
  }
  return names;
}

std::unique_ptr<LogWriter> makeWideLogWriter(LogFormat format, std::ostream& out,
                                             const Project& project,
                                             const LogSettings& settings) {
  return std::make_unique<WideWriter>(format, out, project, settings);
}

const WellRecord* chosenPick(const std::vector<WellRecord>& records, int slice, PickChoice choice,
                             ValueSense sense) {
  // A first pass finds whether any usable pick on the slice goes down; once one does, up picks are
  // never candidates.
  bool anyDown = false;
  for (const WellRecord& r : records) {
    anyDown = anyDown || (r.slice == slice && r.status == WellStatus::ok && r.down);
  }
  const WellRecord* chosen = nullptr;
  for (const WellRecord& r : records) {
    if (r.slice != slice || r.status != WellStatus::ok || (anyDown && !r.down)) continue;
    // first keeps the first candidate and stops; last overwrites on each; deepest replaces only on
    // a strictly greater TVDSS, so the earlier of equals stays. Example: ok picks up at 1200, down
    // at 1500 and down at 1500 give the first 1500 for first and deepest, and the second for last.
    if (!chosen || choice == PickChoice::last ||
        (choice == PickChoice::deepest && pickTvdss(r, sense) > pickTvdss(*chosen, sense))) {
      chosen = &r;
    }
    if (choice == PickChoice::first) break;
  }
  return chosen;
}

std::vector<std::string> topsFields() {
  // The order matters: --columns and the default {0, 1, 2} index this list, and TopsWriter treats
  // index 0 as the well's name.
  return {"well", "md", "tvdss", "x", "y", "z", "tvd", "direction", "status"};
}

std::unique_ptr<WellLogWriter> makeTopsWriter(LogFormat format, std::ostream& out,
                                              const Project& project,
                                              const std::vector<std::size_t>& columns,
                                              PickChoice choice, ValueSense sense,
                                              const std::optional<int>& decimals) {
  return std::make_unique<TopsWriter>(format, out, project, columns, choice, sense, decimals);
}

}  // namespace borehole
