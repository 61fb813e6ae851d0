/*
 * Streams a run's column as one JSON document: begin prints the top-level object up to the open
 * locations array, record prints one location object with a nested object per slice, and end
 * closes both. begin must come first, since it builds the per-slice text that writeSlice copies
 * into every slice object. record takes the location's index, not a running count, so records made
 * apart on other streams still get the right separating comma.
 */
#include "render/log/json_log.h"

#include <string_view>

#include "core/text_format.h"
#include "render/log/record_text.h"

namespace borehole {
namespace {

// A missing value becomes JSON null, where the CSV leaves its field empty.
std::string numberOr(const std::optional<double>& value, const std::optional<int>& decimals) {
  return value ? jsonNumber(*value, decimals) : "null";
}

// Takes the band's upper end when high is set and its lower end otherwise; with no band, both the
// low and the high field read null.
std::string spanOr(const std::optional<Span>& span, bool high,
                   const std::optional<int>& decimals) {
  return span ? jsonNumber(high ? span->second : span->first, decimals) : "null";
}

class JsonWriter : public LogWriter {
public:
  JsonWriter(std::ostream& out, const Project& project, const LogSettings& settings)
      : LogWriter(out),
        project_(project),
        sense_(settings.sense),
        datum_(settings.datum),
        along_(settings.along),
        decimals_(settings.decimals) {}

  void begin(std::size_t count) override;
  void record(std::size_t index, const NamedSite& site, const LocationColumn& column,
              std::ostream& out) const override;
  // With no record written the array closes on the same line, giving "locations": []; otherwise
  // its bracket goes on a line of its own after the last location.
  void end() override { out_ << (written() > 0 ? "\n  ]" : "]") << "\n}\n"; }

private:
  void writeSlice(const LocationColumn& column, const std::vector<SliceReading>& readings,
                  std::size_t k, std::ostream& out) const;

  const Project& project_;
  const ValueSense sense_;
  const std::optional<double> datum_;
  const std::vector<Location> along_;
  const std::optional<int> decimals_;
  std::vector<std::string> sliceHeads_;   // "slice" and "name", the same everywhere
  std::vector<std::string> sliceColours_;  // "color", likewise
};

// Ten spaces, the depth of a slice object's fields: locations sit at four, a location's fields at
// six, and a slice object's braces at eight.
constexpr const char* kSliceIndent = "          ";

void JsonWriter::begin(std::size_t) {
  // Filled before any record and only read afterwards, so the const record can use them from
  // several threads; each colour component stands on its own line, as the two-space layout puts
  // array items.
  for (std::size_t k = 0; k < project_.slices.size(); ++k) {
    const auto& rgb = project_.slices[k].colour;
    sliceHeads_.push_back(std::string(kSliceIndent) + "\"slice\": " + std::to_string(k) +
                          ",\n" + kSliceIndent + "\"name\": " + jsonText(project_.slices[k].name) + ",\n");
    sliceColours_.push_back(std::string(kSliceIndent) + "\"color\": [\n" + kSliceIndent +
                            "  " + std::to_string(rgb[0]) + ",\n" + kSliceIndent + "  " +
                            std::to_string(rgb[1]) + ",\n" + kSliceIndent + "  " +
                            std::to_string(rgb[2]) + "\n" + kSliceIndent + "],\n");
  }
  out_ << "{\n  \"project\": " << jsonText(project_.path) << ",\n";
  if (!along_.empty()) {
    out_ << "  \"along\": [";
    for (std::size_t v = 0; v < along_.size(); ++v) {
      out_ << (v > 0 ? ",\n" : "\n") << "    [\n      " << jsonNumber(along_[v].x, decimals_)
           << ",\n      " << jsonNumber(along_[v].y, decimals_) << "\n    ]";
    }
    out_ << "\n  ],\n";
  }
  out_ << "  \"locations\": [";
}

void JsonWriter::record(std::size_t index, const NamedSite& site, const LocationColumn& column,
                        std::ostream& out) const {
  // Every location but the first is preceded by a comma, decided by the index the caller passes.
  out << (index > 0 ? ",\n" : "\n") << "    {\n"
       << "      \"x\": " << jsonNumber(column.at.x, decimals_) << ",\n"
       << "      \"y\": " << jsonNumber(column.at.y, decimals_) << ",\n"
       << "      \"status\": " << (isOutside(column) ? "\"outside\"" : "\"ok\"") << ",\n";
  if (column.cell) {
    out << "      \"column\": " << column.cell->column << ",\n"
         << "      \"row\": " << column.cell->row << ",\n"
         << "      \"node\": " << column.cell->nodeIndex << ",\n";
  } else {
    out << "      \"column\": null,\n      \"row\": null,\n      \"node\": null,\n";
  }
  out << "      \"id\": " << (site.name.empty() ? "null" : jsonText(site.name)) << ",\n";
  if (site.distance) {
    out << "      \"distance\": " << jsonNumber(*site.distance, decimals_) << ",\n";
  }
  const int n = project_.sliceCount();
  // With no slices the array is written as [] on one line, rather than the two-line empty array
  // the loop path would leave.
  if (n == 0) {
    out << "      \"slices\": []\n    }";
    return;
  }
  out << "      \"slices\": [";
  // One reading per slice by the run's sense; writeSlice indexes both readings and column.slices
  // by k.
  const std::vector<SliceReading> readings = readingsOf(column, sense_);
  for (std::size_t k = 0; k < readings.size(); ++k) writeSlice(column, readings, k, out);
  out << "\n      ]\n    }";
}

void JsonWriter::writeSlice(const LocationColumn& column,
                            const std::vector<SliceReading>& readings, std::size_t k,
                            std::ostream& out) const {
  const SliceReading& r = readings[k];
  const std::string indent = kSliceIndent;
  // Each slice's cell on its own grid.
  const auto& cell = column.slices[k].cell;
  out << (k > 0 ? ",\n" : "\n") << "        {\n"
       << sliceHeads_[k];
  if (cell) {
    out << indent << "\"column\": " << cell->column << ",\n"
         << indent << "\"row\": " << cell->row << ",\n"
         << indent << "\"node\": " << cell->nodeIndex << ",\n";
  } else {
    out << indent << "\"column\": null,\n" << indent << "\"row\": null,\n"
         << indent << "\"node\": null,\n";
  }
  // The cached name and colour are spliced into the field order; depth counts from the datum, or
  // from slice 0's value without one (depthOf).
  out
       << indent << "\"value\": " << numberOr(r.value, decimals_) << ",\n"
       << indent << "\"thickness\": " << numberOr(r.thickness, decimals_) << ",\n"
       << indent << "\"status\": \"" << statusName(r.status) << "\",\n"
       << sliceColours_[k]
       << indent << "\"low\": " << spanOr(r.band, false, decimals_) << ",\n"
       << indent << "\"high\": " << spanOr(r.band, true, decimals_) << ",\n"
       << indent << "\"thickness_low\": " << spanOr(r.thicknessBand, false, decimals_) << ",\n"
       << indent << "\"thickness_high\": " << spanOr(r.thicknessBand, true, decimals_) << ",\n"
       << indent << "\"depth\": " << numberOr(depthOf(readings, k, datum_, sense_), decimals_)
       << "\n"
       << "        }";
}

}  // namespace

// The writer holds references to out and project, so both must outlive it.
std::unique_ptr<LogWriter> makeJsonWriter(std::ostream& out, const Project& project,
                                          const LogSettings& settings) {
  return std::make_unique<JsonWriter>(out, project, settings);
}

}  // namespace borehole
