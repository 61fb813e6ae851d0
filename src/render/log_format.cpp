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
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

std::string pad(const std::string& text, std::size_t width, bool right) {
  const std::size_t used = displayWidth(text);
  const std::string fill(width > used ? width - used : 0, ' ');
  return right ? fill + text : text + fill;
}

bool hasThickness(const LocationColumn& column, int k, int n) {
  return k + 1 < n && sliceStatus(column, k) == SliceStatus::ok &&
         sliceStatus(column, k + 1) == SliceStatus::ok;
}

double thickness(const LocationColumn& column, int k) {
  const auto i = static_cast<std::size_t>(k);
  return column.zValue[i] - column.zValue[i + 1];
}

}  // namespace

const char* statusName(SliceStatus status) {
  switch (status) {
    case SliceStatus::ok: return "ok";
    case SliceStatus::blank: return "blank";
    case SliceStatus::outside: return "outside";
  }
  return "";
}

SliceStatus sliceStatus(const LocationColumn& column, int k) {
  if (!column.cell) return SliceStatus::outside;
  return isBlank(column.zValue[static_cast<std::size_t>(k)]) ? SliceStatus::blank
                                                             : SliceStatus::ok;
}

std::string shortest(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void writeTable(std::ostream& out, const SliceTable& table,
                const std::vector<LocationColumn>& columns) {
  const int n = table.numberLayers;
  std::size_t nameWidth = 4;
  for (const auto& name : table.slName) {
    nameWidth = std::max(nameWidth, displayWidth(name));
  }
  bool first = true;
  for (const LocationColumn& column : columns) {
    if (!first) out << '\n';
    first = false;
    out << "location X " << shortest(column.at.x) << ", Y "
        << shortest(column.at.y) << ": ";
    if (!column.cell) {
      out << "outside the grid\n";
      continue;
    }
    out << "column " << column.cell->column << ", row " << column.cell->row
        << ", node " << column.cell->node << '\n';
    std::vector<std::string> values, thicknesses;
    std::size_t valueWidth = 5, thicknessWidth = 9;
    for (int k = 0; k < n; ++k) {
      const SliceStatus status = sliceStatus(column, k);
      values.push_back(status == SliceStatus::ok
                           ? formatLabelNumber(column.zValue[static_cast<std::size_t>(k)])
                           : statusName(status));
      thicknesses.push_back(hasThickness(column, k, n) ? formatLabelNumber(thickness(column, k))
                            : k + 1 < n              ? "blank"
                                                     : "");
      valueWidth = std::max(valueWidth, values.back().size());
      thicknessWidth = std::max(thicknessWidth, thicknesses.back().size());
    }
    std::string heading = "slice  " + pad("name", nameWidth, false) + "  " +
                          pad("value", valueWidth, true) + "  " +
                          pad("thickness", thicknessWidth, true);
    out << heading << '\n';
    for (int k = 0; k < n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      std::string row = pad(std::to_string(k), 5, true) + "  " +
                        pad(table.slName[i], nameWidth, false) + "  " +
                        pad(values[i], valueWidth, true) + "  " +
                        pad(thicknesses[i], thicknessWidth, true);
      row.erase(row.find_last_not_of(' ') + 1);
      out << row << '\n';
    }
  }
}

void writeCsv(std::ostream& out, const SliceTable& table,
              const std::vector<LocationColumn>& columns) {
  const int n = table.numberLayers;
  out << "x,y,column,row,node,slice,name,value,thickness,status\n";
  for (const LocationColumn& column : columns) {
    const std::string where = shortest(column.at.x) + "," + shortest(column.at.y) + ",";
    const std::string cell =
        column.cell ? std::to_string(column.cell->column) + "," +
                          std::to_string(column.cell->row) + "," +
                          std::to_string(column.cell->node) + ","
                    : std::string(",,,");
    for (int k = 0; k < n; ++k) {
      const SliceStatus status = sliceStatus(column, k);
      out << where << cell << k << ','
          << csvField(table.slName[static_cast<std::size_t>(k)]) << ',';
      if (status == SliceStatus::ok) out << shortest(column.zValue[static_cast<std::size_t>(k)]);
      out << ',';
      if (hasThickness(column, k, n)) out << shortest(thickness(column, k));
      out << ',' << statusName(status) << '\n';
    }
  }
}

void writeJson(std::ostream& out, const SliceTable& table,
               const std::vector<LocationColumn>& columns) {
  using json = nlohmann::ordered_json;
  const int n = table.numberLayers;
  json locations = json::array();
  for (const LocationColumn& column : columns) {
    json location = {{"x", column.at.x},
                     {"y", column.at.y},
                     {"status", column.cell ? "ok" : "outside"},
                     {"column", nullptr},
                     {"row", nullptr},
                     {"node", nullptr}};
    if (column.cell) {
      location["column"] = column.cell->column;
      location["row"] = column.cell->row;
      location["node"] = column.cell->node;
    }
    json slices = json::array();
    for (int k = 0; k < n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const SliceStatus status = sliceStatus(column, k);
      const auto& rgb = table.colourWritten[i];
      slices.push_back(
          {{"slice", k},
           {"name", table.slName[i]},
           {"value", status == SliceStatus::ok ? json(column.zValue[i]) : json()},
           {"thickness", hasThickness(column, k, n) ? json(thickness(column, k)) : json()},
           {"status", statusName(status)},
           {"color", {rgb[0], rgb[1], rgb[2]}}});
    }
    location["slices"] = std::move(slices);
    locations.push_back(std::move(location));
  }
  const json document = {{"project", table.projectPath}, {"locations", locations}};
  out << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

}  // namespace borehole
