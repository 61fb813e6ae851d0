// The column as text: a table for people, CSV and JSON for scripts, and the
// window's picture as SVG. Every location given gets its record, in the
// order given, an outside one too. Each record is written as it comes, so
// that the output of a million locations never stands whole in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sites/locations.h"
#include "model/column/column.h"
#include "model/column/slice_reading.h"
#include "project/project.h"

namespace borehole {

enum class LogFormat { table, csv, json, svg };

// What the records need besides the columns.
struct LogSettings {
  ValueSense sense = ValueSense::elevation;  // which way the values run
  std::optional<double> datum;    // depths are taken below it when given
  int width = 200, height = 800;  // svg: a panel's size in pixels, each >= 1
  // A section's line: its vertices. Its records carry their distance along
  // it (CSV: a last column "distance"; JSON: "distance" on each location and
  // "along" at the top; the table: in each heading).
  std::vector<Location> along;
  // csv and table: the fields to print (indices into locationFields, from
  // render/log/csv_columns.h), in that order; empty for the whole record.
  std::vector<std::size_t> columns;
  // One row per location, each slice's fields side by side (wide_log.h).
  bool wide = false;
  bool named = false;  // the run's locations have names: the wide rows give an id
  // table, csv and json: every number but an index (column, row, node,
  // slice) to this many decimals (0 to 17, decimalsText); none for each
  // format's own form.
  std::optional<int> decimals;
  // svg: the height every panel hangs from and the scale (sharedHang's),
  // none for each its own; the decimals of the X and Y a panel without a
  // name is headed by.
  std::optional<std::pair<double, double>> panelHang;
  int coordinateDecimals = 2;
};

// How far slice k's surface lies below the datum at the location, by the
// sense the values run in: for elevations datum - value(k), or value(0) -
// value(k) without a datum; for depths value(k) - datum, or value(k) -
// value(0). None where a value is none (blank, or the location outside).
// k < readings.size().
std::optional<double> depthOf(const std::vector<SliceReading>& readings, std::size_t k,
                              const std::optional<double>& datum,
                              ValueSense sense = ValueSense::elevation);

// Writes the records of one run in one format: begin once, then every
// location's record in order, end once. A record is made by record, which
// may run on several threads at once, each writing onto a stream of its
// own; write puts the next record onto the writer's stream. The stream's
// state tells whether the writes went through.
class LogWriter {
public:
  explicit LogWriter(std::ostream& out) : out_(out) {}
  virtual ~LogWriter() = default;
  // Opens the output for count locations.
  virtual void begin(std::size_t count) = 0;
  // The record of the run's index-th site (from 0) and its column, onto out.
  virtual void record(std::size_t index, const NamedSite& site, const LocationColumn& column,
                      std::ostream& out) const = 0;
  // The record of the next site, onto the writer's stream.
  void write(const NamedSite& site, const LocationColumn& column) {
    record(written_++, site, column, out_);
  }
  // Counts records that were made apart by record and written onto the
  // writer's stream in order.
  void wrote(std::size_t count) { written_ += count; }
  // Closes the output.
  virtual void end() = 0;

protected:
  std::ostream& out_;
  std::size_t written() const { return written_; }

private:
  std::size_t written_ = 0;
};

// The writer of format onto out, for the slices of project (both must
// outlive it). Every format reads the values by settings.sense (readingsOf,
// depthOf); values and their bands are written as the grids hold them. The
// formats:
// - table: for each location a heading (its name when it has one, X, Y,
//   column, row, node) and a row per slice: index, name, value with the
//   band of the four nodes around the location as [low … high], and
//   thickness (readingsOf's, none for the last slice), numbers as "%4.2f"
//   (the heading's X, Y and distance in their shortest form);
//   then the row's notes, "; " between two: first where its slice was
//   read, when its grid's lattice is not slice 0's ("at its grid's column
//   C, row R, node N") or does not hold the location ("outside its grid"),
//   then for a crossing slice which slice lies above which (crossingWords).
// - csv: header x,y,column,row,node,slice,name,value,thickness,status,low,
//   high,thickness_low,thickness_high,id,depth, then a row per slice per
//   location; numbers in their shortest form; empty fields where a value
//   is blank or the location outside, and an empty id where it has no name.
// - json: one object {"project", "locations": [...]}, each location with
//   its "id" and its "slices"; null where the CSV is empty. Bytes of a name
//   that are not UTF-8 become replacement characters.
// - svg: the picture of writeSvg, each panel titled with the site's name,
//   its column drawn downward in either sense.
// Given settings.decimals, the table, csv and json write every number but
// an index by decimalsText; a blank stays blank, null or its word.
std::unique_ptr<LogWriter> makeLogWriter(LogFormat format, std::ostream& out,
                                         const Project& project,
                                         const LogSettings& settings);

}  // namespace borehole
