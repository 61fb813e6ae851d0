/*
 * Writes the readings of each location's slices in three formats: an aligned text table, a CSV
 * with one line per location and slice, and a JSON document built with nlohmann's ordered_json.
 * Each writer turns a location into its readings through readingsOf with the table's layer count
 * and then formats them. The helpers quote CSV fields, measure and pad text by characters, and
 * write numbers in their shortest round-trip form.
 */
#include "render/log_format.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "frame/frame.h"

namespace borehole {
namespace {

// Quoted as RFC 4180 asks when the field holds a comma, a quote or a line
// break.
std::string csvField(const std::string& text) {
  // A field without a special character passes unchanged; otherwise each quote is doubled and the
  // whole is wrapped. Example: a"b,c becomes "a""b,c".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Columns are lined up by characters, not bytes: UTF-8 continuation bytes
// take no room.
std::size_t displayWidth(const std::string& text) {
  std::size_t width = 0;
  for (const char c : text) {
    // A byte of the form 10xxxxxx continues a character, so only ASCII and lead bytes count.
    // Example: the three-byte ellipsis counts as 1.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

std::string pad(const std::string& text, std::size_t width, bool right) {
  const std::size_t used = displayWidth(text);
  // Text already wider than width comes back unpadded, not cut.
  const std::string fill(width > used ? width - used : 0, ' ');
  return right ? fill + text : text + fill;
}

std::string fixedOr(const std::optional<double>& value, const char* none) {
  return value ? formatLabelNumber(*value) : none;
}

std::string shortestOr(const std::optional<double>& value) {
  // An absent value gives an empty CSV field.
  return value ? shortest(*value) : "";
}

// A slice read at another node than the heading's (its grid has a lattice
// of its own), or outside its grid, says so at the end of its row.
std::string cellNote(const LocationColumn& column, std::size_t k) {
  // There is no note when the location has a cell and this slice shares slice 0's lattice;
  // otherwise the slice's own column, row and node are named.
  const auto& cell = column.slices[k].cell;
  if (!cell) return "  outside its grid";
  if (column.cell && column.slices[k].lattice == column.slices[0].lattice) return "";
  return "  at its grid's column " + std::to_string(cell->column) + ", row " +
         std::to_string(cell->row) + ", node " + std::to_string(cell->nodeIndex);
}

}  // namespace

std::string shortest(double value) {
  char text[64];
  // to_chars without a format gives the shortest text that reads back as the same double, so 0.1
  // stays 0.1; 64 characters hold any double.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void writeTable(std::ostream& out, const SliceTable& table,
                const std::vector<LocationColumn>& columns) {
  const int n = table.numberLayers;
  // It starts at 4 so the column is never narrower than its heading, name.
  std::size_t nameWidth = 4;
  for (const auto& name : table.slName) {
    nameWidth = std::max(nameWidth, displayWidth(name));
  }
  bool first = true;
  for (const LocationColumn& column : columns) {
    // A blank line separates locations, with none before the first.
    if (!first) out << '\n';
    first = false;
    out << "location X " << shortest(column.at.x) << ", Y "
        << shortest(column.at.y) << ": ";
    const bool anyInside = std::any_of(column.slices.begin(), column.slices.end(),
                                       [](const SliceAt& s) { return s.cell.has_value(); });
    // A location outside every slice's grid gets one line and no slice table.
    if (!anyInside) {
      out << "outside the grid\n";
      continue;
    }
    if (column.cell) {
      out << "column " << column.cell->column << ", row " << column.cell->row
          << ", node " << column.cell->nodeIndex << '\n';
    } else {
      out << "outside slice 0's grid\n";
    }
    const std::vector<SliceReading> readings = readingsOf(column, n);
    std::vector<std::string> values, bands, thicknesses;
    // The minimum widths match the headings value and thickness; the band column grows from
    // nothing to its widest entry.
    std::size_t valueWidth = 5, bandWidth = 0, thicknessWidth = 9;
    for (int k = 0; k < n; ++k) {
      const SliceReading& r = readings[static_cast<std::size_t>(k)];
      values.push_back(r.status == SliceStatus::outside ? "outside" : fixedOr(r.value, "blank"));
      bands.push_back(r.band ? "[" + formatLabelNumber(r.band->first) + " \u2026 " +
                                   formatLabelNumber(r.band->second) + "]"
                             : "[blank]");
      // The last slice has no thickness and gets an empty cell rather than blank.
      thicknesses.push_back(k + 1 < n ? fixedOr(r.thickness, "blank") : "");
      valueWidth = std::max(valueWidth, values.back().size());
      bandWidth = std::max(bandWidth, displayWidth(bands.back()));
      thicknessWidth = std::max(thicknessWidth, thicknesses.back().size());
    }
    out << "slice  " << pad("name", nameWidth, false) << "  "
        << pad("value", valueWidth, true) << "  " << pad("band of the nodes", bandWidth, false)
        << "  " << pad("thickness", thicknessWidth, true) << '\n';
    for (int k = 0; k < n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      std::string row = pad(std::to_string(k), 5, true) + "  " +
                        pad(table.slName[i], nameWidth, false) + "  " +
                        pad(values[i], valueWidth, true) + "  " +
                        pad(bands[i], bandWidth, false) + "  " +
                        pad(thicknesses[i], thicknessWidth, true);
      if (readings[i].status == SliceStatus::crossing) {
        row += "  crossing: slice " + std::to_string(k + 1) + " lies above";
      }
      row += cellNote(column, i);
      // The trailing cells' padding is trimmed, so each line ends at its last visible character.
      row.erase(row.find_last_not_of(' ') + 1);
      out << row << '\n';
    }
  }
}

void writeCsv(std::ostream& out, const SliceTable& table,
              const std::vector<LocationColumn>& columns) {
  const int n = table.numberLayers;
  out << "x,y,column,row,node,slice,name,value,thickness,status,low,high,"
         "thickness_low,thickness_high\n";
  for (const LocationColumn& column : columns) {
    const std::string where = shortest(column.at.x) + "," + shortest(column.at.y) + ",";
    const std::vector<SliceReading> readings = readingsOf(column, n);
    for (int k = 0; k < n; ++k) {
      const SliceReading& r = readings[static_cast<std::size_t>(k)];
      // Each slice's cell on its own grid.
      const auto& cell = column.slices[static_cast<std::size_t>(k)].cell;
      // A slice outside its grid gives three empty fields, and a missing band gives the one comma
      // between two empty fields, keeping all 14 columns.
      out << where
          << (cell ? std::to_string(cell->column) + "," + std::to_string(cell->row) + "," +
                         std::to_string(cell->nodeIndex) + ","
                   : std::string(",,,"))
          << k << ','
          << csvField(table.slName[static_cast<std::size_t>(k)]) << ','
          << shortestOr(r.value) << ',' << shortestOr(r.thickness) << ','
          << statusName(r.status) << ','
          << (r.band ? shortest(r.band->first) + "," + shortest(r.band->second) : ",") << ','
          << (r.thicknessBand ? shortest(r.thicknessBand->first) + "," +
                                    shortest(r.thicknessBand->second)
                              : ",")
          << '\n';
    }
  }
}

void writeJson(std::ostream& out, const SliceTable& table,
               const std::vector<LocationColumn>& columns) {
  using json = nlohmann::ordered_json;
  const int n = table.numberLayers;
  // Absent optionals become null instead of being left out, so every object has the same keys.
  auto orNull = [](const std::optional<double>& v) { return v ? json(*v) : json(); };
  json locations = json::array();
  for (const LocationColumn& column : columns) {
    // ordered_json keeps keys in insertion order, so column, row and node are made null here and
    // overwritten below to stay in place; status looks only at the location's own cell.
    json location = {{"x", column.at.x},
                     {"y", column.at.y},
                     {"status", column.cell ? "ok" : "outside"},
                     {"column", nullptr},
                     {"row", nullptr},
                     {"node", nullptr}};
    if (column.cell) {
      location["column"] = column.cell->column;
      location["row"] = column.cell->row;
      location["node"] = column.cell->nodeIndex;
    }
    const std::vector<SliceReading> readings = readingsOf(column, n);
    json slices = json::array();
    for (int k = 0; k < n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const SliceReading& r = readings[i];
      const auto& rgb = table.colourWritten[i];
      const auto& cell = column.slices[i].cell;
      slices.push_back(
          {{"slice", k},
           {"name", table.slName[i]},
           {"column", cell ? json(cell->column) : json()},
           {"row", cell ? json(cell->row) : json()},
           {"node", cell ? json(cell->nodeIndex) : json()},
           {"value", orNull(r.value)},
           {"thickness", orNull(r.thickness)},
           {"status", statusName(r.status)},
           {"color", {rgb[0], rgb[1], rgb[2]}},
           {"low", r.band ? json(r.band->first) : json()},
           {"high", r.band ? json(r.band->second) : json()},
           {"thickness_low", r.thicknessBand ? json(r.thicknessBand->first) : json()},
           {"thickness_high", r.thicknessBand ? json(r.thicknessBand->second) : json()}});
    }
    location["slices"] = std::move(slices);
    locations.push_back(std::move(location));
  }
  const json document = {{"project", table.projectPath}, {"locations", locations}};
  // The dump uses an indent of two, leaves non-ASCII as it is, and replaces invalid UTF-8 in names
  // or the path rather than throwing.
  out << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

}  // namespace borehole
