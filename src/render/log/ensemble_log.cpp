/*
 * Writes the spread of an ensemble's statistics and joins per-realisation logs. Each writer builds
 * one row of Field values per slice for each site, well or top, and then renders the rows by
 * format: CSV through csvText, a table through writeTableGroup, whose columns are as wide as their
 * widest cell, and JSON through a lambda that reads fields at fixed row positions and nests them
 * into objects. Those positions follow the name lists of siteSpreadFields, wellSpreadFields and
 * topSpreadFields, so a change to a row's layout must change the lists and the JSON indices
 * together. RealisationRecords joins the outputs of each realisation into one document, and JSON
 * needs end after the last add.
 */
#include "render/log/ensemble_log.h"

#include <algorithm>

#include "core/text_format.h"
#include "render/log/record_text.h"

namespace borehole {
namespace {

// One field of a spread's record: a word, a count, a number, or nothing.
struct Field {
  // A flag is written bare, as a count is: true or false.
  enum Kind { word, count, number, flag, none } kind = none;
  // Holds the text of a word, count or flag; value holds a number's value.
  std::string text;
  double value = 0;
};

Field wordField(std::string text) { return {Field::word, std::move(text), 0}; }
Field countField(std::size_t n) { return {Field::count, std::to_string(n), 0}; }
Field numberField(double v) { return {Field::number, {}, v}; }
// An absent value becomes a none field: an empty CSV or table cell, or JSON null.
Field numberField(const std::optional<double>& v) { return v ? numberField(*v) : Field{}; }
Field flagField(const std::optional<bool>& v) {
  return v ? Field{Field::flag, *v ? "true" : "false", 0} : Field{};
}

std::string csvText(const Field& f, const std::optional<int>& decimals) {
  switch (f.kind) {
    // Only words are quoted; counts and flags are written bare.
    case Field::word: return csvField(f.text);
    case Field::count:
    case Field::flag: return f.text;
    case Field::number: return shortest(f.value, decimals);
    case Field::none: break;
  }
  return "";
}

std::string tableText(const Field& f, const std::optional<int>& decimals) {
  switch (f.kind) {
    case Field::word:
    case Field::count:
    case Field::flag: return f.text;
    case Field::number: return formatLabelNumber(f.value, decimals);
    case Field::none: break;
  }
  return "";
}

std::string jsonValue(const Field& f, const std::optional<int>& decimals) {
  switch (f.kind) {
    case Field::word: return jsonText(f.text);
    case Field::count:
    case Field::flag: return f.text;
    case Field::number: return jsonNumber(f.value, decimals);
    case Field::none: break;
  }
  // A none field becomes null here, where CSV and the table write nothing.
  return "null";
}

// jsonObject pairs these names with fields in this order, so it must match the order in
// spreadFields.
const char* const kSpreadNames[] = {"mean", "std", "min", "p10", "p50", "p90", "max"};
// A well's MD and TVDSS leave out the extremes.
const char* const kWellSpreadNames[] = {"mean", "std", "p10", "p50", "p90"};

std::vector<Field> spreadFields(const std::optional<Spread>& s, bool extremes) {
  // An absent spread still fills 7 or 5 none fields, so the fields after it keep their positions.
  if (!s) return std::vector<Field>(extremes ? 7 : 5);
  if (extremes) {
    return {numberField(s->mean), numberField(s->std), numberField(s->min), numberField(s->p10),
            numberField(s->p50),  numberField(s->p90), numberField(s->max)};
  }
  return {numberField(s->mean), numberField(s->std), numberField(s->p10), numberField(s->p50),
          numberField(s->p90)};
}

void append(std::vector<Field>& to, const std::vector<Field>& fields) {
  to.insert(to.end(), fields.begin(), fields.end());
}

// The rows of one site or well, and how its group opens.
struct Group {
  std::string heading;  // the table's
  std::vector<std::vector<Field>> rows;
};

// Writes the fields from the first-th on of each row under the heading,
// each column right-aligned as wide as its widest cell.
void writeTableGroup(std::ostream& out, const Group& group, const std::vector<std::string>& names,
                     std::size_t first, const std::optional<int>& decimals) {
  std::vector<std::vector<std::string>> cells;
  std::vector<std::size_t> widths;
  // Each column starts as wide as its name. Every row may have at most names.size() fields, since
  // widths holds one entry per name from first on.
  for (std::size_t c = first; c < names.size(); ++c) widths.push_back(displayWidth(names[c]));
  for (const auto& row : group.rows) {
    cells.emplace_back();
    // Fields before first (for a site: x, y and id) are left out of the table and shown only in
    // its heading.
    for (std::size_t c = first; c < row.size(); ++c) {
      cells.back().push_back(tableText(row[c], decimals));
      widths[c - first] = std::max(widths[c - first], displayWidth(cells.back().back()));
    }
  }
  out << group.heading << '\n';
  std::string line;
  for (std::size_t c = first; c < names.size(); ++c) {
    // Columns are separated by one space and right-aligned to their width.
    line += (c == first ? "" : " ") + pad(names[c], widths[c - first], true);
  }
  out << line << '\n';
  for (const auto& row : cells) {
    line.clear();
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += (c == 0 ? "" : " ") + pad(row[c], widths[c], true);
    }
    out << line << '\n';
  }
}

// Every field of the row is written, including those before first, which the table leaves out.
void writeCsvRows(std::ostream& out, const Group& group, const std::optional<int>& decimals) {
  for (const auto& row : group.rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += (c == 0 ? "" : ",") + csvText(row[c], decimals);
    }
    out << line << '\n';
  }
}

// {3, 7} gives "[3, 7]" and an empty list gives "[]".
std::string jsonNumbers(const std::vector<int>& numbers) {
  std::string text = "[";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
  }
  return text + "]";
}

void openJson(std::ostream& out, const Project& project, const EnsembleText& text,
              const char* list) {
  // Leaves the list's bracket open: each group adds its own separator, and closeJson closes the
  // list and the object.
  out << "{\n  \"project\": " << jsonText(project.path) << ",\n  \"realisations\": {\n"
      << "    \"used\": " << jsonNumbers(text.used) << ",\n"
      << "    \"skipped\": " << jsonNumbers(text.skipped) << "\n  },\n  \"" << list << "\": [";
}

// A JSON object of names and fields, on one line.
std::string jsonObject(const char* const* names, const std::vector<Field>& fields,
                       std::size_t first, std::size_t count, const std::optional<int>& decimals) {
  // Pairs names[i] with fields[first + i]: first 6 and count 7 write value_mean to value_max under
  // "mean" to "max".
  std::string text = "{";
  for (std::size_t i = 0; i < count; ++i) {
    text += (i == 0 ? "\"" : ", \"") + std::string(names[i]) +
            "\": " + jsonValue(fields[first + i], decimals);
  }
  return text + "}";
}

// Each record's object, the fields that JSON nests given as objects.
using JsonRow = std::function<std::string(const std::vector<Field>&)>;

void writeJsonGroup(std::ostream& out, bool firstGroup, const std::string& opening,
                    const Group& group, const JsonRow& jsonRow) {
  // The first group follows a newline and each later one a comma and a newline, so the list has no
  // trailing comma.
  out << (firstGroup ? "\n" : ",\n") << "    {\n" << opening << "      \"slices\": [";
  for (std::size_t i = 0; i < group.rows.size(); ++i) {
    out << (i == 0 ? "\n" : ",\n") << "        " << jsonRow(group.rows[i]);
  }
  // A group without rows ends as "slices": [] on one line.
  out << (group.rows.empty() ? "]\n" : "\n      ]\n") << "    }";
}

// With nothing written, the list closes right after its "[", as [].
void closeJson(std::ostream& out, bool any) { out << (any ? "\n  ]\n}\n" : "]\n}\n"); }

}  // namespace

std::vector<std::string> siteSpreadFields(bool section) {
  std::vector<std::string> names = {"x", "y", "id", "slice", "name", "n"};
  // Site row positions: x 0, y 1, id 2, slice 3, name 4, n 5, value 6–12, thickness_n 13,
  // thickness 14–20, statuses 21–24, distance 25. The JSON lambda below reads these indices.
  for (const char* s : kSpreadNames) names.push_back(std::string("value_") + s);
  names.push_back("thickness_n");
  for (const char* s : kSpreadNames) names.push_back(std::string("thickness_") + s);
  for (const char* s : {"ok", "blank", "crossing", "outside"}) names.push_back(s);
  if (section) names.push_back("distance");
  return names;
}

std::vector<std::string> wellSpreadFields() {
  std::vector<std::string> names = {"well", "slice", "name", "n", "p_penetrated"};
  for (const char* s : kWellSpreadNames) names.push_back(std::string("md_") + s);
  for (const char* s : kWellSpreadNames) names.push_back(std::string("tvdss_") + s);
  names.push_back("p_inverted");
  return names;
}

void writeSiteSpreads(std::ostream& out, const Project& project, std::size_t count,
                      const std::function<Location(std::size_t)>& locationAt,
                      const std::function<NamedSite(std::size_t)>& siteAt,
                      const SiteEnsemble& ensemble, const EnsembleText& text) {
  // Decided from the first site alone; with no sites there is no section.
  const bool section = count > 0 && siteAt(0).distance.has_value();
  const std::vector<std::string> names = siteSpreadFields(section);
  // The table starts at "slice" because x, y and id appear in each site's heading.
  constexpr std::size_t kSliceField = 3;  // the fields from slice on belong to the slice
  if (text.format == LogFormat::csv) {
    std::string header;
    for (const std::string& name : names) header += (header.empty() ? "" : ",") + name;
    out << header << '\n';
  }
  if (text.format == LogFormat::json) openJson(out, project, text, "locations");
  // The loop stops once the stream has failed.
  for (std::size_t i = 0; i < count && out; ++i) {
    const Location at = locationAt(i);
    const NamedSite site = siteAt(i);
    Group group;
    for (int k = 0; k < project.sliceCount(); ++k) {
      const SiteSpread s = ensemble.spreadAt(i, static_cast<std::size_t>(k));
      std::vector<Field> row = {numberField(at.x), numberField(at.y),
                                wordField(std::string(site.name)),
                                countField(static_cast<std::size_t>(k)),
                                wordField(project.slice(k).name), countField(s.n)};
      append(row, spreadFields(s.value, true));
      // thickness_n is 0 when there is no thickness spread, so it is never a none field.
      row.push_back(countField(s.thickness ? s.thickness->n : 0));
      append(row, spreadFields(s.thickness, true));
      // The JSON status object reads four counts from position 21, one for each status name.
      for (const std::size_t n : s.statuses) row.push_back(countField(n));
      if (section) row.push_back(numberField(site.distance));
      group.rows.push_back(std::move(row));
    }
    if (text.format == LogFormat::csv) {
      writeCsvRows(out, group, text.decimals);
      continue;
    }
    if (text.format == LogFormat::table) {
      // A blank line comes before every site but the first, then the site's name and ": " if it
      // has one, then X, Y and, for a section, " at " and the distance.
      group.heading = (i == 0 ? "" : "\n") +
                      (site.name.empty() ? "" : std::string(site.name) + ": ") +
                      shortest(at.x, text.decimals) + ", " + shortest(at.y, text.decimals) +
                      (section ? " at " + shortest(*site.distance, text.decimals) : "");
      std::vector<std::string> tableNames = names;
      // The distance is already in the heading, so it is dropped from the names and from every row
      // to keep their lengths equal.
      if (section) tableNames.pop_back();
      for (auto& row : group.rows) {
        if (section) row.pop_back();
      }
      writeTableGroup(out, group, tableNames, kSliceField, text.decimals);
      continue;
    }
    const auto& d = text.decimals;
    std::string opening = "      \"x\": " + jsonNumber(at.x, d) + ",\n      \"y\": " +
                          jsonNumber(at.y, d) + ",\n      \"id\": " +
                          (site.name.empty() ? "null" : jsonText(site.name)) + ",\n";
    if (section) opening += "      \"distance\": " + jsonNumber(*site.distance, d) + ",\n";
    writeJsonGroup(out, i == 0, opening, group, [&](const std::vector<Field>& row) {
      const char* const statusNames[] = {"ok", "blank", "crossing", "outside"};
      const char* const thicknessNames[] = {"n", "mean", "std", "min", "p10", "p50", "p90", "max"};
      // Position 13 is always a count, so whether a thickness spread exists is read from its mean
      // at 14.
      const bool thickness = row[14].kind != Field::none;
      const bool value = row[6].kind != Field::none;
      return "{\"slice\": " + row[3].text + ", \"name\": " + jsonValue(row[4], d) +
             ", \"n\": " + row[5].text +
             ", \"value\": " + (value ? jsonObject(kSpreadNames, row, 6, 7, d) : "null") +
             ", \"thickness\": " +
             (thickness ? jsonObject(thicknessNames, row, 13, 8, d) : "null") +
             ", \"status\": " + jsonObject(statusNames, row, 21, 4, d) + "}";
    });
  }
  if (text.format == LogFormat::json) closeJson(out, count > 0);
}

void writeWellSpreads(std::ostream& out, const Project& project,
                      const std::vector<WellPath>& wells, const WellEnsemble& ensemble,
                      const EnsembleText& text) {
  // Well row positions: well 0, slice 1, name 2, n 3, p_penetrated 4, md 5–9, tvdss 10–14,
  // p_inverted 15.
  const std::vector<std::string> names = wellSpreadFields();
  if (text.format == LogFormat::csv) {
    std::string header;
    for (const std::string& name : names) header += (header.empty() ? "" : ",") + name;
    out << header << '\n';
  }
  if (text.format == LogFormat::json) openJson(out, project, text, "wells");
  const auto& d = text.decimals;
  for (std::size_t w = 0; w < wells.size() && out; ++w) {
    Group group;
    for (int k = 0; k < project.sliceCount(); ++k) {
      const WellSpread s = ensemble.spreadAt(w, static_cast<std::size_t>(k));
      std::vector<Field> row = {wordField(wells[w].name),
                                countField(static_cast<std::size_t>(k)),
                                wordField(project.slice(k).name), countField(s.n),
                                numberField(s.pPenetrated)};
      append(row, spreadFields(s.md, false));
      append(row, spreadFields(s.tvdss, false));
      row.push_back(numberField(s.pInverted));
      group.rows.push_back(std::move(row));
    }
    if (text.format == LogFormat::csv) {
      writeCsvRows(out, group, d);
    } else if (text.format == LogFormat::table) {
      group.heading = (w == 0 ? "" : "\n") + wells[w].name;
      // The well's name is the heading, so the table starts at slice, position 1.
      writeTableGroup(out, group, names, 1, d);
    } else {
      const std::string opening = "      \"name\": " + jsonText(wells[w].name) + ",\n";
      writeJsonGroup(out, w == 0, opening, group, [&](const std::vector<Field>& row) {
        // This flag comes from md's mean at position 5 and decides both the md and the tvdss
        // objects.
        const bool md = row[5].kind != Field::none;
        return "{\"slice\": " + row[1].text + ", \"name\": " + jsonValue(row[2], d) +
               ", \"n\": " + row[3].text + ", \"p_penetrated\": " + jsonValue(row[4], d) +
               ", \"md\": " + (md ? jsonObject(kWellSpreadNames, row, 5, 5, d) : "null") +
               ", \"tvdss\": " + (md ? jsonObject(kWellSpreadNames, row, 10, 5, d) : "null") +
               ", \"p_inverted\": " + jsonValue(row[15], d) + "}";
      });
    }
  }
  if (text.format == LogFormat::json) closeJson(out, !wells.empty());
}

std::vector<std::string> topSpreadFields() {
  // Top row positions: well 0 to n 5, dz 6–10, model_tvdss_p10 11, model_tvdss_p90 12, within 13.
  std::vector<std::string> names = {"well", "slice", "name", "observed_md", "observed_tvdss", "n"};
  for (const char* s : kWellSpreadNames) names.push_back(std::string("dz_") + s);
  names.insert(names.end(), {"model_tvdss_p10", "model_tvdss_p90", "within"});
  return names;
}

void writeTopSpreads(std::ostream& out, const Project& project,
                     const std::vector<TopSpreadRow>& rows, const EnsembleText& text) {
  const std::vector<std::string> names = topSpreadFields();
  const auto& d = text.decimals;
  if (text.format == LogFormat::csv) {
    std::string header;
    for (const std::string& name : names) header += (header.empty() ? "" : ",") + name;
    out << header << '\n';
  }
  if (text.format == LogFormat::json) openJson(out, project, text, "tops");
  Group group;
  // Writes the collected group as CSV or as a table and then empties it. JSON rows are written at
  // once and never collected, so for JSON this does nothing.
  const auto flush = [&](bool first) {
    if (group.rows.empty()) return;
    if (text.format == LogFormat::csv) writeCsvRows(out, group, d);
    if (text.format == LogFormat::table) {
      // A blank line comes before every group but the first.
      group.heading = (first ? "" : "\n") + group.heading;
      writeTableGroup(out, group, names, 1, d);
    }
    group.rows.clear();
  };
  bool first = true;
  for (std::size_t i = 0; i < rows.size() && out; ++i) {
    const TopSpreadRow& r = rows[i];
    const TopSpread& s = r.spread;
    std::vector<Field> row = {wordField(r.well),
                              countField(static_cast<std::size_t>(r.observed.slice)),
                              wordField(project.slice(r.observed.slice).name),
                              numberField(r.observed.observedMd),
                              numberField(r.observed.observedTvdss), countField(s.n)};
    append(row, spreadFields(s.dz, false));
    if (s.modelTvdss) {
      append(row, {numberField(s.modelTvdss->p10), numberField(s.modelTvdss->p90)});
    } else {
      // Two none fields keep within at position 13 when there is no model spread.
      append(row, {Field{}, Field{}});
    }
    row.push_back(flagField(s.within));
    if (text.format == LogFormat::json) {
      std::string object = "{";
      for (std::size_t c = 0; c < names.size(); ++c) {
        // Each top is one flat JSON object holding every name in topSpreadFields; within is
        // written bare as true or false, or null.
        object += (c == 0 ? "\"" : ", \"") + names[c] + "\": " + jsonValue(row[c], d);
      }
      out << (i == 0 ? "\n" : ",\n") << "    " << object << "}";
      continue;
    }
    // The table opens a group at each well, as the rows come.
    if (i > 0 && r.well != rows[i - 1].well) {
      flush(first);
      first = false;
    }
    group.heading = r.well;
    group.rows.push_back(std::move(row));
  }
  // Writes the last group, which the loop never closes itself.
  flush(first);
  if (text.format == LogFormat::json) closeJson(out, !rows.empty());
}

// For CSV, a header row is written only by the first add, with "realisation," before it; later
// adds skip their header. Every other row gets the number and a comma before it. With text
// "a,b\n1,2\n", realisation 4 as the first add writes "realisation,a,b\n4,1,2\n", and then
// realisation 5 writes "5,1,2\n".
void RealisationRecords::add(int realisation, const std::string& text) {
  const std::string number = std::to_string(realisation);
  if (format_ == LogFormat::csv) {
    // A row ends at a line break outside quotes: a quoted field may hold one.
    bool quoted = false, rowStart = true, header = true;
    std::string rows;
    for (const char c : text) {
      if (rowStart) {
        if (!header) rows += number + ",";
        else if (added_ == 0) rows += "realisation,";
        rowStart = false;
      }
      if (header && added_ > 0) {
        if (c == '"') quoted = !quoted;
        if (c == '\n' && !quoted) header = false, rowStart = true;
        continue;
      }
      rows += c;
      if (c == '"') quoted = !quoted;
      // The number goes before a row only when a character follows the line break, so a final line
      // break starts no empty row.
      if (c == '\n' && !quoted) rowStart = true, header = false;
    }
    out_ << rows;
  } else if (format_ == LogFormat::table) {
    out_ << (added_ == 0 ? "" : "\n") << "realisation " << number << '\n' << text;
  } else {
    // JSON holds no line break inside a string: each one is the layout's.
    std::string nested;
    for (std::size_t i = 0; i < text.size(); ++i) {
      nested += text[i];
      // Every line after the first is indented six spaces, so the log nests under "log".
      if (text[i] == '\n' && i + 1 < text.size()) nested += "      ";
    }
    while (!nested.empty() && nested.back() == '\n') nested.pop_back();
    out_ << (added_ == 0 ? "{\n  \"realisations\": [\n" : ",\n") << "    {\n"
         << "      \"realisation\": " << number << ",\n      \"log\": " << nested << "\n    }";
  }
  // The count of adds decides whether the CSV header is written and which separators open each
  // record.
  ++added_;
}

void RealisationRecords::end() {
  if (format_ != LogFormat::json) return;
  // With no records added, the document is an empty "realisations" list.
  out_ << (added_ == 0 ? "{\n  \"realisations\": []\n}\n" : "\n  ]\n}\n");
}

}  // namespace borehole
