/*
 * Builds the log writers behind makeLogWriter: a padded table for reading, CSV, and SVG panels,
 * with JSON and the wide layout made elsewhere. Each writer caches per-slice text in begin, then
 * record turns one location's column into text through readingsOf by the run's sense, and end
 * closes the output where the format needs it. The CSV writer has two paths: the full fixed
 * header, or only the fields chosen through FieldChoice, each produced by LocationCells. depthOf,
 * shared with the other formats, measures a slice's depth from the datum or from slice 0.
 */
#include "render/log/log_format.h"

#include <algorithm>
#include <charconv>

#include "core/text_format.h"
#include "frame/frame.h"
#include "render/log/csv_columns.h"
#include "render/log/location_cells.h"
#include "render/log/json_log.h"
#include "render/log/record_text.h"
#include "render/log/terminal_text.h"
#include "render/log/wide_log.h"
#include "render/svg/svg_format.h"

namespace borehole {
namespace {

// Falls back to a word such as "blank" when there is no value, where the CSV leaves its field
// empty.
std::string fixedOr(const std::optional<double>& value, const char* none,
                    const std::optional<int>& decimals) {
  return value ? formatLabelNumber(*value, decimals) : none;
}

// A slice read at another node than the heading's (its grid has a lattice
// of its own), or outside its grid, says so at the end of its row: the
// row's first note, so that "its" is the row's slice.
std::string cellNote(const LocationColumn& column, std::size_t k) {
  const auto& cell = column.slices[k].cell;
  // Checked first, so an outside slice never reaches the cell numbers below.
  if (isOutside(column.slices[k])) return "outside its grid";
  // No note when the location has a heading cell and the slice shares slice 0's lattice, since the
  // heading's column, row and node already hold for it.
  if (column.cell && column.slices[k].lattice == column.slices[0].lattice) return "";
  return "at its grid's column " + std::to_string(cell->column) + ", row " +
         std::to_string(cell->row) + ", node " + std::to_string(cell->nodeIndex);
}

class TableWriter : public LogWriter {
public:
  TableWriter(std::ostream& out, const Project& project, const LogSettings& settings)
      : LogWriter(out), project_(project), sense_(settings.sense), decimals_(settings.decimals) {}

  // nameWidth_ starts at 4, the width of the "name" header, and grows to the widest slice name as
  // the terminal shows it.
  void begin(std::size_t) override {
    for (const Slice& slice : project_.slices) {
      names_.push_back(terminalText(slice.name));
      nameWidth_ = std::max(nameWidth_, displayWidth(names_.back()));
    }
  }
  void record(std::size_t index, const NamedSite& site, const LocationColumn& column,
              std::ostream& out) const override;
  void end() override {}

private:
  void writeSlices(const LocationColumn& column, std::ostream& out) const;

  const Project& project_;
  const ValueSense sense_;
  const std::optional<int> decimals_;
  std::vector<std::string> names_;  // each slice's, as the table shows it
  std::size_t nameWidth_ = 4;
};

void TableWriter::record(std::size_t index, const NamedSite& site, const LocationColumn& column,
                         std::ostream& out) const {
  // A blank line separates each location's block from the one before.
  if (index > 0) out << '\n';
  out << "location ";
  // A name's control characters written out: none reaches the terminal,
  // and a line break in a well's name cannot forge a heading.
  if (!site.name.empty()) out << terminalText(site.name) << ", ";
  out << "X " << shortest(column.at.x, decimals_) << ", Y " << shortest(column.at.y, decimals_);
  if (site.distance) out << ", distance " << shortest(*site.distance, decimals_);
  out << ": ";
  // An outside location says so in its heading, naming the first slice
  // whose grid does not hold it; one that no grid holds has no rows.
  const auto outside = std::find_if(column.slices.begin(), column.slices.end(),
                                    [](const SliceAt& s) { return isOutside(s); });
  // Every slice outside ends the record after its heading; with no slices at all, all_of is also
  // true, so such a location reads "outside the grid".
  if (std::all_of(column.slices.begin(), column.slices.end(),
                  [](const SliceAt& s) { return isOutside(s); })) {
    out << "outside the grid\n";
    return;
  }
  // The heading cell, when present, is followed by the first outside slice's index, e.g. ";
  // outside slice 2's grid"; without it, the heading names slice 0's grid.
  if (column.cell) {
    out << "column " << column.cell->column << ", row " << column.cell->row << ", node "
         << column.cell->nodeIndex;
    if (outside != column.slices.end()) {
      out << "; outside slice " << (outside - column.slices.begin()) << "'s grid";
    }
    out << '\n';
  } else {
    out << "outside slice 0's grid\n";
  }
  writeSlices(column, out);
}

void TableWriter::writeSlices(const LocationColumn& column, std::ostream& out) const {
  const int n = project_.sliceCount();
  const std::vector<SliceReading> readings = readingsOf(column, sense_);
  // First pass: every cell is formatted and each column's width found, so the header and every row
  // are padded to the same widths.
  std::vector<std::string> values, bands, thicknesses;
  // The starting widths are those of the headers "value" and "thickness"; longer cells widen their
  // column.
  std::size_t valueWidth = 5, bandWidth = 0, thicknessWidth = 9;
  for (int k = 0; k < n; ++k) {
    const SliceReading& r = readings[static_cast<std::size_t>(k)];
    values.push_back(r.status == SliceStatus::outside ? "outside"
                                                      : fixedOr(r.value, "blank", decimals_));
    // The band is measured by displayWidth, as the names are, since its text holds the ellipsis
    // character.
    bands.push_back(r.band ? "[" + formatLabelNumber(r.band->first, decimals_) + " \u2026 " +
                                 formatLabelNumber(r.band->second, decimals_) + "]"
                           : "[blank]");
    // The last slice gets an empty thickness cell: with 3 slices, only k = 0 and 1 show one.
    thicknesses.push_back(k + 1 < n ? fixedOr(r.thickness, "blank", decimals_) : "");
    valueWidth = std::max(valueWidth, values.back().size());
    bandWidth = std::max(bandWidth, displayWidth(bands.back()));
    thicknessWidth = std::max(thicknessWidth, thicknesses.back().size());
  }
  out << "slice  " << pad("name", nameWidth_, false) << "  " << pad("value", valueWidth, true)
       << "  " << pad("band of the nodes", bandWidth, false) << "  "
       << pad("thickness", thicknessWidth, true) << '\n';
  for (int k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // The index is padded to five characters, the width of the "slice" header.
    std::string row = pad(std::to_string(k), 5, true) + "  " +
                      pad(names_[i], nameWidth_, false) + "  " +
                      pad(values[i], valueWidth, true) + "  " + pad(bands[i], bandWidth, false) +
                      "  " + pad(thicknesses[i], thicknessWidth, true);
    // The row's notes, each whole, one after the other.
    std::string notes = cellNote(column, i);
    // crossingWords is given the names as the table shows them, so the note matches the name
    // column.
    if (readings[i].status == SliceStatus::crossing) {
      if (!notes.empty()) notes += "; ";
      notes += "crossing: " + crossingWords(names_, i);
    }
    if (!notes.empty()) row += "  " + notes;
    // Trailing padding is cut: the last slice's blank thickness column leaves no spaces at the end
    // of its line.
    row.erase(row.find_last_not_of(' ') + 1);
    out << row << '\n';
  }
}

// Writes CSV, or with table set the chosen fields as a table's columns, one row per slice per
// location.
class CsvWriter : public LogWriter {
public:
  // table: the chosen fields as a table's columns.
  CsvWriter(std::ostream& out, const Project& project, const LogSettings& settings,
            bool table = false)
      : LogWriter(out),
        project_(project),
        sense_(settings.sense),
        datum_(settings.datum),
        section_(!settings.along.empty()),
        decimals_(settings.decimals),
        choice_(settings.columns.empty()
                    ? FieldChoice()
                    : FieldChoice(settings.columns, locationFields(section_), table, settings.decimals)),
        cells_(project, settings.sense, settings.datum, settings.decimals) {}

  void begin(std::size_t) override {
    // Slice names are quoted once per run here for the full-record path; the chosen-field path
    // uses LocationCells' own quoted names.
    for (const Slice& slice : project_.slices) names_.push_back(csvField(slice.name));
    // When fields were chosen, FieldChoice writes their heading in place of the fixed one.
    if (!choice_.all()) {
      out_ << choice_.heading(locationFields(section_));
      return;
    }
    // distance closes the header only when the run has a section line, matching the extra field
    // each row then carries.
    out_ << "x,y,column,row,node,slice,name,value,thickness,status,low,high,"
            "thickness_low,thickness_high,id,depth"
         << (section_ ? ",distance\n" : "\n");
  }
  void record(std::size_t index, const NamedSite& site, const LocationColumn& column,
              std::ostream& out) const override;
  void end() override {}

private:
  const Project& project_;
  const ValueSense sense_;
  const std::optional<double> datum_;
  const bool section_;
  const std::optional<int> decimals_;
  const FieldChoice choice_;
  const LocationCells cells_;       // the chosen fields, one by one
  std::vector<std::string> names_;  // each slice's, as a field
};

// A row's fields appended to one line, which each thread keeps from record
// to record: a run of many locations allocates little.
void appendShortestOr(std::string& line, const std::optional<double>& value,
                      const std::optional<int>& decimals) {
  if (value) appendShortest(line, *value, decimals);
}

// Writes the two fields low and high; a missing span still writes one comma, e.g. "2.5,3" or ",",
// so the fields after it keep their places.
void appendSpan(std::string& line, const std::optional<Span>& span,
                const std::optional<int>& decimals) {
  if (span) {
    appendShortest(line, span->first, decimals);
    line += ',';
    appendShortest(line, span->second, decimals);
  } else {
    line += ',';
  }
}

void CsvWriter::record(std::size_t, const NamedSite& site, const LocationColumn& column,
                       std::ostream& out) const {
  const int n = project_.sliceCount();
  // record is const and may run on several threads at once, so its scratch buffers are
  // thread_local rather than members; each thread reuses their capacity from location to location.
  thread_local std::vector<SliceReading> readings;
  readingsOf(column, sense_, readings);
  thread_local std::string line;
  line.clear();
  if (!choice_.all()) {
    // Only the fields chosen are made, each into its cell.
    thread_local LocationCells::Record record;
    thread_local std::string cell;
    cells_.take(record, column, site, readings);
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
      const std::size_t start = line.size();
      for (std::size_t c = 0; c < choice_.chosen().size(); ++c) {
        cell.clear();
        cells_.append(cell, record, choice_.chosen()[c], k);
        choice_.appendCell(c, cell, line);
      }
      choice_.endRow(line, start);
    }
    // Every slice row of the location goes out in one write.
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    return;
  }
  // The site's name is quoted once and repeated in every slice row.
  const std::string id = csvField(site.name);
  // The location's X and Y, at the start of each row.
  thread_local std::string where;
  where.clear();
  appendShortest(where, column.at.x, decimals_);
  where += ',';
  appendShortest(where, column.at.y, decimals_);
  where += ',';
  for (int k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const SliceReading& r = readings[i];
    line += where;
    // Each slice's cell on its own grid.
    if (const auto& cell = column.slices[i].cell) {
      appendInteger(line, cell->column);
      line += ',';
      appendInteger(line, cell->row);
      line += ',';
      appendInteger(line, cell->nodeIndex);
      line += ',';
    } else {
      // Three empty fields stand for column, row and node when the slice's grid gives no cell.
      line += ",,,";
    }
    appendInteger(line, k);
    line += ',';
    line += names_[i];
    line += ',';
    appendShortestOr(line, r.value, decimals_);
    line += ',';
    appendShortestOr(line, r.thickness, decimals_);
    line += ',';
    line += statusName(r.status);
    line += ',';
    appendSpan(line, r.band, decimals_);
    line += ',';
    appendSpan(line, r.thicknessBand, decimals_);
    line += ',';
    line += id;
    line += ',';
    // depth is the last field unless a section adds distance after it.
    appendShortestOr(line, depthOf(readings, i, datum_, sense_), decimals_);
    if (section_) {
      line += ',';
      appendShortestOr(line, site.distance, decimals_);
    }
    line += '\n';
  }
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

class SvgWriter : public LogWriter {
public:
  // panelHang's pair becomes a PanelHang that every panel hangs from; without it the layout holds
  // nullopt and each panel gets its own.
  SvgWriter(std::ostream& out, const Project& project, const LogSettings& settings)
      : LogWriter(out),
        project_(project),
        sense_(settings.sense),
        width_(settings.width),
        height_(settings.height),
        layout_{settings.panelHang ? std::optional<PanelHang>(PanelHang{settings.panelHang->first,
                                                                         settings.panelHang->second})
                                   : std::nullopt,
                settings.coordinateDecimals} {}

  // count is passed on to writeSvgBegin; the other writers in this file ignore it.
  void begin(std::size_t count) override { writeSvgBegin(out_, count, width_, height_); }
  void record(std::size_t index, const NamedSite& site, const LocationColumn& column,
              std::ostream& out) const override {
    writeSvgPanel(out, project_, column, index, width_, height_, site.name, sense_, layout_);
  }
  void end() override { writeSvgEnd(out_); }

private:
  const Project& project_;
  const ValueSense sense_;
  const int width_, height_;
  const PanelLayout layout_;
};

}  // namespace

std::optional<double> depthOf(const std::vector<SliceReading>& readings, std::size_t k,
                              const std::optional<double>& datum, ValueSense sense) {
  // The datum when set, otherwise slice 0's value: for elevations with no datum, slice 0 at 100
  // and slice k at 85 give 15.
  const std::optional<double>& top = datum ? datum : readings[0].value;
  if (!top || !readings[k].value) return std::nullopt;
  return downwardDistance(*top, *readings[k].value, sense);
}

std::unique_ptr<LogWriter> makeLogWriter(LogFormat format, std::ostream& out,
                                         const Project& project,
                                         const LogSettings& settings) {
  // The wide layout replaces table, csv and json alike, while svg ignores settings.wide.
  if (settings.wide && format != LogFormat::svg) {
    return makeWideLogWriter(format, out, project, settings);
  }
  switch (format) {
    case LogFormat::table:
      // A table with chosen fields is built by the CSV writer in table mode.
      if (!settings.columns.empty()) return std::make_unique<CsvWriter>(out, project, settings, true);
      return std::make_unique<TableWriter>(out, project, settings);
    case LogFormat::csv: return std::make_unique<CsvWriter>(out, project, settings);
    case LogFormat::json: return makeJsonWriter(out, project, settings);
    case LogFormat::svg: return std::make_unique<SvgWriter>(out, project, settings);
  }
  // Reached only for a value outside the enum's named formats.
  return nullptr;
}

}  // namespace borehole
