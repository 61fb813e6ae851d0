// The fields of a location's CSV records one by one, by their index in
// locationFields: each written as the CSV writes it, so that a run that
// prints some of them (--columns, the wide layout) makes only those.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/value_sense.h"
#include "model/column/column.h"
#include "model/column/slice_reading.h"
#include "project/project.h"
#include "sites/locations.h"

namespace borehole {

// The indices into locationFields(true).
namespace field {
constexpr std::size_t x = 0, y = 1, column = 2, row = 3, node = 4, slice = 5, name = 6, value = 7,
                      thickness = 8, status = 9, low = 10, high = 11, thicknessLow = 12,
                      thicknessHigh = 13, id = 14, depth = 15, distance = 16;
}  // namespace field

class LocationCells {
public:
  LocationCells(const Project& project, ValueSense sense, const std::optional<double>& datum,
                const std::optional<int>& decimals);

  // One location's column, site and readings (by the sense), whose fields
  // append writes; kept by each thread from location to location.
  struct Record {
    const LocationColumn* column = nullptr;
    const NamedSite* site = nullptr;
    const std::vector<SliceReading>* readings = nullptr;
    std::string x, y;  // the location's, written once
  };
  void take(Record& record, const LocationColumn& column, const NamedSite& site,
            const std::vector<SliceReading>& readings) const;

  // Appends the text of field f of slice k's record to out: as the CSV
  // writes it (a text quoted as csvField quotes it), or raw, unquoted.
  void append(std::string& out, const Record& record, std::size_t f, std::size_t k,
              bool quoted = true) const;

private:
  const Project& project_;
  ValueSense sense_;
  std::optional<double> datum_;
  std::optional<int> decimals_;
  std::vector<std::string> names_;  // each slice's, as a CSV field
};

}  // namespace borehole
