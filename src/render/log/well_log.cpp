/*
 * Writes each well's slice picks as a table, CSV or JSON behind WellLogWriter, one well per write
 * call. Only records whose status is ok carry md, x, y, z, direction and tvd; blank records carry
 * an MD range instead. The table writer sizes its columns for each well on its own. The CSV writer
 * builds each line in a reused buffer and can pass it through a FieldChoice that keeps the chosen
 * columns. The JSON writer lays out a two-space indented document by hand, with a running count of
 * wells for commas.
 */
#include "render/log/well_log.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/text_format.h"
#include "render/log/csv_columns.h"
#include "render/log/record_text.h"

namespace borehole {
namespace {

bool isPick(const WellRecord& r) { return r.status == WellStatus::ok; }
const char* directionName(const WellRecord& r) { return r.down ? "down" : "up"; }

class WellTableWriter : public WellLogWriter {
public:
  WellTableWriter(std::ostream& out, const Project& project, const std::optional<int>& decimals)
      : out_(out), project_(project), decimals_(decimals) {}
  void begin() override {}
  void write(const WellPath& well, const std::vector<WellRecord>& records) override;
  void end() override {}

private:
  std::ostream& out_;
  const Project& project_;
  const std::optional<int> decimals_;
  bool first_ = true;
};

void WellTableWriter::write(const WellPath& well, const std::vector<WellRecord>& records) {
  // A blank line separates wells; first_ keeps one from coming before the first.
  if (!first_) out_ << '\n';
  first_ = false;
  // The heading gives the head coordinates, the datum if any, the number of stations and the MD
  // range, each in shortest form or by decimals when given.
  out_ << "well " << well.name << ": head X " << shortest(well.headX, decimals_) << ", Y "
       << shortest(well.headY, decimals_);
  if (well.datum) out_ << ", datum " << shortest(*well.datum, decimals_);
  out_ << ", " << plural(static_cast<long long>(well.stations.size()), "station") << ", MD "
       << shortest(well.topMd(), decimals_) << " … " << shortest(well.bottomMd(), decimals_)
       << '\n';
  // Columns: slice, name, md, x, y, z, direction, then the status words.
  const char* heads[] = {"slice", "name", "md", "x", "y", "z", "direction"};
  std::vector<std::vector<std::string>> rows;
  // Seven fixed columns are measured; the status is appended after them unpadded, since it is last
  // and trailing spaces are trimmed.
  std::size_t widths[7];
  for (int c = 0; c < 7; ++c) widths[c] = displayWidth(heads[c]);
  for (const WellRecord& r : records) {
    std::vector<std::string> row{std::to_string(r.slice), project_.slice(r.slice).name};
    if (isPick(r)) {
      for (const double v : {r.md, r.x, r.y, r.z}) row.push_back(formatLabelNumber(v, decimals_));
      row.push_back(directionName(r));
    } else {
      // A non-pick row gets five empty cells for md, x, y, z and direction, so every row has the
      // seven entries the width loop reads.
      row.insert(row.end(), 5, "");
    }
    for (int c = 0; c < 7; ++c) widths[c] = std::max(widths[c], displayWidth(row[static_cast<std::size_t>(c)]));
    rows.push_back(std::move(row));
  }
  auto line = [&](const std::vector<std::string>& fields, const std::string& status) {
    std::string text;
    for (int c = 0; c < 7; ++c) {
      // Numbers stand right, words left.
      const bool right = c == 0 || (c >= 2 && c <= 5);
      text += (c > 0 ? "  " : "") + pad(fields[static_cast<std::size_t>(c)], widths[c], right);
    }
    text += "  " + status;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out_ << text << '\n';
  };
  line({heads, heads + 7}, "status");
  for (std::size_t i = 0; i < records.size(); ++i) {
    const WellRecord& r = records[i];
    std::string status = wellStatusName(r.status);
    // Only blank records add their range, so the status reads its name, then ", MD ", then the
    // from and to depths.
    if (r.status == WellStatus::blank) {
      status += ", MD " + formatLabelNumber(r.fromMd, decimals_) + " … " +
                formatLabelNumber(r.toMd, decimals_);
    }
    line(rows[i], status);
  }
}

void appendNumber(std::string& line, const std::optional<double>& value,
                  const std::optional<int>& decimals) {
  // An empty value appends nothing, which leaves the field empty between its commas.
  if (value) appendShortest(line, *value, decimals);
}

class WellCsvWriter : public WellLogWriter {
public:
  WellCsvWriter(std::ostream& out, const Project& project, const std::vector<std::size_t>& columns,
                bool table, const std::optional<int>& decimals)
      : out_(out),
        project_(project),
        decimals_(decimals),
        choice_(columns.empty() ? FieldChoice() : FieldChoice(columns, wellFields(), table, decimals)) {}
  void begin() override {
    if (!choice_.all()) {
      out_ << choice_.heading(wellFields());
      return;
    }
    // This fixed header must match the field order that write builds below.
    out_ << "well,slice,name,md,x,y,z,direction,status,tvd,md_from,md_to\n";
  }
  void write(const WellPath& well, const std::vector<WellRecord>& records) override {
    // The well's name is quoted once and reused in each of its record lines.
    const std::string name = csvField(well.name);
    for (const WellRecord& r : records) {
      line_ = name + ',' + std::to_string(r.slice) + ',' + csvField(project_.slice(r.slice).name);
      for (const double v : {r.md, r.x, r.y, r.z}) {
        line_ += ',';
        // Non-pick records still get the commas, so md, x, y and z stay empty.
        if (isPick(r)) appendShortest(line_, v, decimals_);
      }
      line_ += ',';
      if (isPick(r)) line_ += directionName(r);
      line_ += ',';
      line_ += wellStatusName(r.status);
      line_ += ',';
      // tvd is written only for a pick that has one.
      appendNumber(line_, isPick(r) ? r.tvd : std::nullopt, decimals_);
      const bool blank = r.status == WellStatus::blank;
      line_ += ',';
      appendNumber(line_, blank ? std::optional<double>(r.fromMd) : std::nullopt, decimals_);
      line_ += ',';
      appendNumber(line_, blank ? std::optional<double>(r.toMd) : std::nullopt, decimals_);
      // With every field, the line gets its newline here; otherwise picked_ is cleared first, so
      // that each record's chosen fields start from nothing.
      if (choice_.all()) {
        line_ += '\n';
        out_ << line_;
      } else {
        picked_.clear();
        choice_.append(line_, picked_);
        out_ << picked_;
      }
    }
  }
  void end() override {}

private:
  std::ostream& out_;
  const Project& project_;
  const std::optional<int> decimals_;
  const FieldChoice choice_;
  std::string line_, picked_;
};

class WellJsonWriter : public WellLogWriter {
public:
  WellJsonWriter(std::ostream& out, const Project& project, const std::optional<int>& decimals)
      : out_(out), project_(project), decimals_(decimals) {}
  void begin() override { out_ << "{\n  \"project\": " << jsonText(project_.path) << ",\n  \"wells\": ["; }
  void write(const WellPath& well, const std::vector<WellRecord>& records) override;
  // The bracket closes on the same line as the opening one when no well was written, giving
  // "wells": [].
  void end() override { out_ << (count_ > 0 ? "\n  ]" : "]") << "\n}\n"; }

private:
  void writePick(const WellRecord& r);
  std::string numberOr(bool has, double value) const {
    return has ? jsonNumber(value, decimals_) : "null";
  }

  std::ostream& out_;
  const Project& project_;
  const std::optional<int> decimals_;
  std::size_t count_ = 0;
};

constexpr const char* kPickIndent = "          ";

// The layout of a whole document's two-space dump, a well at a time, its
// keys in the order the records list them.
void WellJsonWriter::write(const WellPath& well, const std::vector<WellRecord>& records) {
  // count_ counts wells, so a comma comes before every well but the first.
  out_ << (count_++ > 0 ? ",\n" : "\n") << "    {\n"
       << "      \"name\": " << jsonText(well.name) << ",\n"
       << "      \"head\": [\n"
       << "        " << jsonNumber(well.headX, decimals_) << ",\n"
       << "        " << jsonNumber(well.headY, decimals_) << "\n"
       << "      ],\n"
       << "      \"datum\": " << numberOr(well.datum.has_value(), well.datum.value_or(0))
       << ",\n";
  // A well without records writes picks as [] on one line and closes its object.
  if (records.empty()) {
    out_ << "      \"picks\": []\n    }";
    return;
  }
  out_ << "      \"picks\": [";
  for (std::size_t i = 0; i < records.size(); ++i) {
    out_ << (i > 0 ? ",\n" : "\n");
    writePick(records[i]);
  }
  out_ << "\n      ]\n    }";
}

void WellJsonWriter::writePick(const WellRecord& r) {
  // pick and blank decide which fields are numbers and which are null: a pick fills md through
  // tvd, a blank fills md_from and md_to, and any other status fills neither.
  const bool pick = isPick(r), blank = r.status == WellStatus::blank;
  const std::string indent = kPickIndent;
  out_ << "        {\n"
       << indent << "\"slice\": " << r.slice << ",\n"
       << indent << "\"name\": " << jsonText(project_.slice(r.slice).name) << ",\n"
       << indent << "\"md\": " << numberOr(pick, r.md) << ",\n"
       << indent << "\"x\": " << numberOr(pick, r.x) << ",\n"
       << indent << "\"y\": " << numberOr(pick, r.y) << ",\n"
       << indent << "\"z\": " << numberOr(pick, r.z) << ",\n"
       << indent << "\"direction\": "
       << (pick ? std::string("\"") + directionName(r) + "\"" : std::string("null")) << ",\n"
       << indent << "\"status\": \"" << wellStatusName(r.status) << "\",\n"
       << indent << "\"tvd\": " << numberOr(pick && r.tvd, r.tvd.value_or(0)) << ",\n"
       << indent << "\"md_from\": " << numberOr(blank, r.fromMd) << ",\n"
       << indent << "\"md_to\": " << numberOr(blank, r.toMd) << "\n"
       << "        }";
}

}  // namespace

std::unique_ptr<WellLogWriter> makeWellLogWriter(LogFormat format, std::ostream& out,
                                                 const Project& project,
                                                 const std::vector<std::size_t>& columns,
                                                 const std::optional<int>& decimals) {
  // A table with chosen columns is written by the CSV writer with table set; a table without
  // columns gets WellTableWriter.
  if (format == LogFormat::table && !columns.empty()) {
    return std::make_unique<WellCsvWriter>(out, project, columns, true, decimals);
  }
  switch (format) {
    case LogFormat::csv:
      return std::make_unique<WellCsvWriter>(out, project, columns, false, decimals);
    case LogFormat::json: return std::make_unique<WellJsonWriter>(out, project, decimals);
    // Any format other than csv or json gets the table writer.
    default: return std::make_unique<WellTableWriter>(out, project, decimals);
  }
}

}  // namespace borehole
