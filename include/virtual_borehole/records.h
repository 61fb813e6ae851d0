// The records the public API returns, column by column: a row per slice of
// each location (or per record of each well), each field an array of the
// rows, as the programs' CSV lays them out. A number the CSV leaves empty
// is NaN here; an index it leaves empty is -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace virtual_borehole {

// The fields of a location's record, in the order of the CSV's columns.
enum class Field : unsigned {
  x, y, column, row, node, slice, name, value, thickness, status, low, high,
  thicknessLow, thicknessHigh, id, depth, distance
};
constexpr std::size_t kFieldCount = 17;

// The names the CSV's header gives the fields, in Field's order.
const std::vector<std::string>& fieldNames();

// A choice of fields, one bit a field.
using FieldSet = uint32_t;
constexpr FieldSet fieldBit(Field f) { return FieldSet{1} << static_cast<unsigned>(f); }
constexpr FieldSet allFields() { return (FieldSet{1} << kFieldCount) - 1; }

// A slice's condition at a location, as the CSV's status words say it.
enum class Status : uint8_t { ok, blank, crossing, outside };
// The words, in Status's order: ok, blank, crossing, outside.
const std::vector<std::string>& statusNames();

// The records of locations: locations * slices rows, location-major (all
// of a location's slices, in project order, before the next location's).
// Only the fields asked for are filled (each locations * slices long); the
// others are empty. The name and id fields are the caller's to make: a
// row's slice is row % slices and its location row / slices.
struct LocationRecords {
  std::size_t locations = 0, slices = 0;
  std::vector<double> x, y;
  std::vector<int64_t> column, row, node;  // on the slice's own grid; -1 outside it
  std::vector<int32_t> slice;
  std::vector<double> value, thickness, low, high, thicknessLow, thicknessHigh, depth;
  std::vector<double> distance;  // a section's sample: its length along the line
  std::vector<uint8_t> status;   // Status
  // The locations some grid does not hold.
  std::size_t outside = 0;
  // What the programs warn of for the same run, each text once, as they
  // word it (without "warning: ").
  std::vector<std::string> warnings;
};

// The wells of a call: files by path, and texts in memory each with the
// label its messages name; the heads of surveys from a file or a text.
struct WellText {
  std::string text;
  std::string label;
};
struct WellSources {
  std::vector<std::string> files;
  std::vector<WellText> texts;  // read after the files
  std::string headsFile;        // empty: none
  std::string headsText;        // used when headsFile is empty and this is not
  std::string headsLabel = "heads";
};

// A well's record's condition against a slice, as the CSV's status words
// say it.
enum class WellStatus : uint8_t { ok, above, below, outside, blank };
// The words, in WellStatus's order: ok, above, below, outside, blank.
const std::vector<std::string>& wellStatusNames();

// The records of wells, a row per record (a pick, or why a slice has none),
// each well's in the order of the CSV of --wells.
struct WellRecords {
  std::size_t slices = 0;
  std::vector<std::string> wells;       // each well's name, in the order read
  std::vector<int64_t> well;            // the row's well, into wells
  std::vector<int32_t> slice;
  std::vector<double> md, x, y, z;      // a pick's; NaN otherwise
  std::vector<double> tvdss;            // a pick's below sea level, as its TVDSS; NaN otherwise
  std::vector<int8_t> down;             // a pick's direction: 1 down, 0 up; -1 none
  std::vector<uint8_t> status;          // WellStatus
  std::vector<double> tvd;              // a pick's below the well's datum; NaN without one
  std::vector<double> mdFrom, mdTo;     // a blank's MD range; NaN otherwise
  std::vector<std::string> warnings;    // as LocationRecords' are
};

}  // namespace virtual_borehole
