/*
 * Writes observed-top residuals as a table, CSV or JSON behind TopsLogWriter. Each residual and
 * each summary row is first turned into a row of typed Cells, in the order of topResidualFields
 * and topsSummaryFields. A per-format function then turns each Cell into text. The table writer
 * drops end columns and aligns the rest with writeTable. The CSV writer joins cells with commas.
 * The JSON writer lays out a two-space indented document by hand, counting tops so that commas
 * fall only between entries. Each writer needs begin, then write per well, then end.
 */
#include "render/log/tops_log.h"

#include <algorithm>
#include <cstddef>

#include "core/text_format.h"
#include "render/log/record_text.h"
#include "render/log/terminal_text.h"

namespace borehole {
namespace {

// A field of a record or a summary's row, before a format writes it.
struct Cell {
  // kind picks which of text, number or count a format reads; none is a missing value, written
  // empty in CSV and the table and as null in JSON.
  enum class Kind { none, text, number, count } kind = Kind::none;
  std::string text;
  double number = 0;
  long long count = 0;
};

Cell textCell(std::string text) { return {Cell::Kind::text, std::move(text), 0, 0}; }
Cell countCell(std::size_t n) { return {Cell::Kind::count, {}, 0, static_cast<long long>(n)}; }
// An empty optional gives a none Cell, so a residual without, say, a model depth leaves that field
// empty rather than 0.
Cell numberCell(const std::optional<double>& value) {
  return value ? Cell{Cell::Kind::number, {}, *value, 0} : Cell{};
}

// The cells match topResidualFields one for one; the table writer removes the first (well) and the
// last (surface), so those two must stay at the ends.
std::vector<Cell> residualRow(const std::string& well, const TopResidual& r,
                              const TopsMatch& match, const Project& project) {
  return {textCell(well),
          countCell(static_cast<std::size_t>(r.slice)),
          textCell(project.slice(r.slice).name),
          numberCell(r.observedMd),
          numberCell(r.observedTvdss),
          numberCell(r.modelMd),
          numberCell(r.modelTvdss),
          numberCell(r.dz),
          numberCell(r.dmd),
          textCell(wellStatusName(r.status)),
          textCell(match.tops().tops[r.top].surface)};
}

// A slice's row (slice given), or the row over all (unknown surfaces given).
std::vector<Cell> summaryRow(std::optional<int> slice, const std::string& name,
                             const TopsTally& t, std::optional<std::size_t> unknownSurface) {
  // With nothing matched, max_abs_dz and its well are left empty instead of showing whatever
  // maxAbsDz and maxAbsDzWell hold.
  const bool matched = t.matched > 0;
  // The slice cell is empty only in the all row, and unknown_surface is filled only there; the
  // JSON writer strips these first and last cells by position.
  return {slice ? countCell(static_cast<std::size_t>(*slice)) : Cell{},
          textCell(name),
          countCell(t.matched),
          numberCell(t.meanDz()),
          numberCell(t.rmsDz()),
          numberCell(matched ? std::optional<double>(t.maxAbsDz) : std::nullopt),
          matched ? textCell(t.maxAbsDzWell) : Cell{},
          countCell(t.tops),
          countCell(t.noPick),
          countCell(t.unknownWell),
          unknownSurface ? countCell(*unknownSurface) : Cell{}};
}

// One row per slice in index order, then the all row last; the JSON writer treats every row but
// the last as a slice.
std::vector<std::vector<Cell>> summaryRows(const TopsMatch& match, const Project& project) {
  std::vector<std::vector<Cell>> rows;
  for (int k = 0; k < project.sliceCount(); ++k) {
    rows.push_back(summaryRow(k, project.slice(k).name, match.slice(k), std::nullopt));
  }
  rows.push_back(summaryRow(std::nullopt, "all", match.all(), match.unknownSurface()));
  return rows;
}

std::string csvText(const Cell& c, const std::optional<int>& decimals) {
  switch (c.kind) {
    case Cell::Kind::text: return csvField(c.text);
    case Cell::Kind::number: return shortest(c.number, decimals);
    case Cell::Kind::count: return std::to_string(c.count);
    default: return "";
  }
}

std::string jsonValue(const Cell& c, const std::optional<int>& decimals) {
  switch (c.kind) {
    case Cell::Kind::text: return jsonText(c.text);
    case Cell::Kind::number: return jsonNumber(c.number, decimals);
    case Cell::Kind::count: return std::to_string(c.count);
    default: return "null";
  }
}

std::string tableText(const Cell& c, const std::optional<int>& decimals) {
  switch (c.kind) {
    case Cell::Kind::text: return terminalText(c.text);
    case Cell::Kind::number: return formatLabelNumber(c.number, decimals);
    case Cell::Kind::count: return std::to_string(c.count);
    default: return "";
  }
}

// Rows of cells as a table: each column as wide as its widest cell or
// heading, numbers and counts right, words left, two spaces between.
void writeTable(std::ostream& out, const std::vector<std::string>& headings,
                const std::vector<std::vector<Cell>>& rows, const std::optional<int>& decimals) {
  std::vector<std::size_t> widths;
  // A column is right-aligned as soon as any row has a number or count in it; headings alone leave
  // it left-aligned.
  std::vector<bool> right(headings.size(), false);
  for (const std::string& h : headings) widths.push_back(displayWidth(h));
  std::vector<std::vector<std::string>> texts;
  for (const auto& row : rows) {
    texts.emplace_back();
    for (std::size_t c = 0; c < row.size(); ++c) {
      texts.back().push_back(tableText(row[c], decimals));
      // widths has one entry per heading, so no row may have more cells than there are headings.
      widths[c] = std::max(widths[c], displayWidth(texts.back().back()));
      right[c] = right[c] || row[c].kind == Cell::Kind::number || row[c].kind == Cell::Kind::count;
    }
  }
  const auto line = [&](const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t c = 0; c < fields.size(); ++c) {
      text += (c > 0 ? "  " : "") + pad(fields[c], widths[c], right[c]);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
  };
  line(headings);
  for (const auto& t : texts) line(t);
}

class TopsTableWriter : public TopsLogWriter {
public:
  TopsTableWriter(std::ostream& out, const TopsMatch& match, const Project& project,
                  const std::optional<int>& decimals)
      : out_(out), match_(match), project_(project), decimals_(decimals) {}
  void begin() override {}
  void write(const WellPath& well, const std::vector<TopResidual>& residuals) override {
    // A well without residuals gets neither a heading nor a table.
    if (residuals.empty()) return;
    out_ << "well " << terminalText(well.name) << '\n';
    std::vector<std::string> headings = topResidualFields();
    // The well is the heading's; the surface as written, the table's.
    headings.erase(headings.begin());
    headings.pop_back();
    std::vector<std::vector<Cell>> rows;
    for (const TopResidual& r : residuals) {
      rows.push_back(residualRow(well.name, r, match_, project_));
      // Each row drops the same first and last cells as the headings, so that cells and headings
      // stay in line.
      rows.back().erase(rows.back().begin());
      rows.back().pop_back();
    }
    writeTable(out_, headings, rows, decimals_);
    out_ << '\n';
  }
  void end() override {
    const TopsTally& all = match_.all();
    // The counts line covers what the table leaves out, unknown_surface included, before the
    // per-slice rows.
    out_ << "summary: " << plural(static_cast<long long>(all.tops), "top") << ", "
         << all.matched << " matched, " << all.noPick << " without a pick of the model, "
         << all.unknownWell << " of no well of the run, " << match_.unknownSurface()
         << " of no slice\n";
    std::vector<std::string> headings = topsSummaryFields();
    headings.pop_back();  // the line above gives the unknown surfaces
    std::vector<std::vector<Cell>> rows = summaryRows(match_, project_);
    // Every row drops its last cell to match the heading removed above, so the all row also loses
    // unknown_surface, which the counts line has already given.
    for (auto& row : rows) row.pop_back();
    writeTable(out_, headings, rows, decimals_);
  }

private:
  std::ostream& out_;
  const TopsMatch& match_;
  const Project& project_;
  const std::optional<int> decimals_;
};

std::string csvLine(const std::vector<Cell>& row, const std::optional<int>& decimals) {
  std::string line;
  // A none Cell still gets its comma, so every line has as many fields as the header.
  for (std::size_t c = 0; c < row.size(); ++c) line += (c > 0 ? "," : "") + csvText(row[c], decimals);
  return line + '\n';
}

std::string joined(const std::vector<std::string>& names) {
  std::string line;
  // Names are joined unquoted; they come only from the fixed field lists.
  for (const std::string& n : names) line += (line.empty() ? "" : ",") + n;
  return line + '\n';
}

class TopsCsvWriter : public TopsLogWriter {
public:
  TopsCsvWriter(std::ostream& out, const TopsMatch& match, const Project& project, bool summary,
                const std::optional<int>& decimals)
      : out_(out), match_(match), project_(project), summary_(summary), decimals_(decimals) {}
  // The header goes out once, before any well, even if no top follows.
  void begin() override { out_ << joined(topResidualFields()); }
  void write(const WellPath& well, const std::vector<TopResidual>& residuals) override {
    for (const TopResidual& r : residuals) {
      out_ << csvLine(residualRow(well.name, r, match_, project_), decimals_);
    }
  }
  void end() override {
    // Without summary, the CSV ends after the last residual row, with no blank line.
    if (!summary_) return;
    out_ << '\n' << joined(topsSummaryFields());
    for (const auto& row : summaryRows(match_, project_)) out_ << csvLine(row, decimals_);
  }

private:
  std::ostream& out_;
  const TopsMatch& match_;
  const Project& project_;
  const bool summary_;
  const std::optional<int> decimals_;
};

// An object of names and cells in a two-space dump's layout, at indent.
void writeObject(std::ostream& out, const std::vector<std::string>& names,
                 const std::vector<Cell>& cells, const std::string& indent,
                 const std::optional<int>& decimals) {
  out << "{\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Each cell is paired with names[i], so cells must be at least as long as names; the closing
    // brace has no newline, which leaves the caller to write the comma or bracket after it.
    out << indent << "  " << jsonText(names[i]) << ": " << jsonValue(cells[i], decimals)
        << (i + 1 < names.size() ? ",\n" : "\n");
  }
  out << indent << '}';
}

class TopsJsonWriter : public TopsLogWriter {
public:
  TopsJsonWriter(std::ostream& out, const TopsMatch& match, const Project& project,
                 const std::optional<int>& decimals)
      : out_(out), match_(match), project_(project), decimals_(decimals) {}
  void begin() override {
    // The tops array opens without a newline; the first write adds one, and end closes on the same
    // line when no top came, giving "tops": [].
    out_ << "{\n  \"project\": " << jsonText(project_.path) << ",\n  \"tops\": [";
  }
  void write(const WellPath& well, const std::vector<TopResidual>& residuals) override {
    for (const TopResidual& r : residuals) {
      // count_ runs across all wells, so commas separate tops at well boundaries as well as within
      // one well.
      out_ << (count_++ > 0 ? ",\n" : "\n") << "    ";
      writeObject(out_, topResidualFields(), residualRow(well.name, r, match_, project_),
                  "    ", decimals_);
    }
  }
  void end() override {
    // The bracket goes on its own line only when tops were written; the summary object then opens
    // with its slices array.
    out_ << (count_ > 0 ? "\n  ]" : "]") << ",\n  \"summary\": {\n    \"slices\": [";
    const auto rows = summaryRows(match_, project_);
    std::vector<std::string> names = topsSummaryFields();
    names.pop_back();
    // Every row but the last is a slice; each drops its final unknown_surface cell to match names,
    // which lost that field above.
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
      out_ << (k > 0 ? ",\n" : "\n") << "      ";
      writeObject(out_, names, {rows[k].begin(), rows[k].end() - 1}, "      ", decimals_);
    }
    // With no slices, rows holds only the all row, and the slices array is written as [].
    out_ << (rows.size() > 1 ? "\n    ]" : "]") << ",\n    \"all\": ";
    // The row over all has no slice.
    std::vector<std::string> allNames = topsSummaryFields();
    // The all row drops its empty slice cell at the front and keeps unknown_surface at the back,
    // so its names drop slice instead.
    allNames.erase(allNames.begin());
    writeObject(out_, allNames, {rows.back().begin() + 1, rows.back().end()}, "    ", decimals_);
    out_ << "\n  }\n}\n";
  }

private:
  std::ostream& out_;
  const TopsMatch& match_;
  const Project& project_;
  const std::optional<int> decimals_;
  std::size_t count_ = 0;
};

}  // namespace

// The order must match the cells residualRow builds, one for one.
std::vector<std::string> topResidualFields() {
  return {"well",     "slice",       "name", "observed_md", "observed_tvdss", "model_md",
          "model_tvdss", "dz", "dmd", "status", "surface"};
}

// The order must match the cells summaryRow builds; slice first and unknown_surface last are
// removed by position elsewhere.
std::vector<std::string> topsSummaryFields() {
  return {"slice", "name", "matched", "mean_dz", "rms_dz", "max_abs_dz", "max_abs_dz_well",
          "tops", "no_pick", "unknown_well", "unknown_surface"};
}

std::unique_ptr<TopsLogWriter> makeTopsLogWriter(LogFormat format, std::ostream& out,
                                                 const TopsMatch& match, const Project& project,
                                                 bool summary,
                                                 const std::optional<int>& decimals) {
  switch (format) {
    case LogFormat::csv:
      return std::make_unique<TopsCsvWriter>(out, match, project, summary, decimals);
    case LogFormat::json: return std::make_unique<TopsJsonWriter>(out, match, project, decimals);
    // Any format other than csv or json, table included, gets the table writer, which always
    // writes its summary; only the CSV writer reads summary.
    default: return std::make_unique<TopsTableWriter>(out, match, project, decimals);
  }
}

}  // namespace borehole
