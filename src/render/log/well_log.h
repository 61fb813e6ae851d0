// The picks of deviated wells as text: a table for people, CSV and JSON for
// scripts. Each well's records are written as they come, so that many
// wells never stand in memory at once.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "model/wells/well_record.h"
#include "project/project.h"
#include "render/log/log_format.h"
#include "sites/well_path.h"

namespace borehole {

// Writes the records of one run: begin once, write once per well in order,
// end once. The stream's state tells whether the writes went through.
class WellLogWriter {
public:
  virtual ~WellLogWriter() = default;
  virtual void begin() = 0;
  // The well and its records, as sortWellRecords orders them.
  virtual void write(const WellPath& well, const std::vector<WellRecord>& records) = 0;
  virtual void end() = 0;
};

// The writer of format (table, csv or json) onto out, for the slices of
// project (both must outlive it):
// - table: a heading per well (name, head, datum, stations, MD range), then
//   a row per record: slice, name, md, x, y, z, direction, status, numbers
//   as "%4.2f" (the heading's in their shortest form); a blank gives its
//   MD range, a record of no pick the word of its status alone.
// - csv: header well,slice,name,md,x,y,z,direction,status,tvd,md_from,
//   md_to, then a row per record; numbers in their shortest form; empty
//   fields where a record has none (tvd: a well without a datum; md_from
//   and md_to: a blank's range alone).
// - json: {"project", "wells": [{"name", "head": [x, y], "datum", "picks":
//   [{"slice", "name", "md", "x", "y", "z", "direction", "status", "tvd",
//   "md_from", "md_to"}]}]}, null where the CSV is empty.
// columns, when not empty, chooses the fields of csv and table (indices
// into wellFields, render/log/csv_columns.h), in that order: a table of
// them is one heading and a row per record, each field right-aligned.
// decimals, when given (0 to 17), writes every number but the slice's
// index by decimalsText in each format (the heading's too); a field a
// record has not stays empty or null.
std::unique_ptr<WellLogWriter> makeWellLogWriter(LogFormat format, std::ostream& out,
                                                 const Project& project,
                                                 const std::vector<std::size_t>& columns = {},
                                                 const std::optional<int>& decimals = {});

}  // namespace borehole
