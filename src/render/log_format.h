// The column as text: a table for people, CSV and JSON for scripts. Every
// location given gets its record, in the order given, an outside one too.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "model/column.h"
#include "model/slice_reading.h"
#include "model/slice_table.h"

namespace borehole {

enum class LogFormat { table, csv, json, svg };

// The shortest text that reads back to the same double.
std::string shortest(double value);

// For each location a heading (X, Y, column, row, node) and a row per slice:
// index, name, value with the band of the four nodes around the location as
// [low … high], and thickness (value(k) - value(k+1), none for the last
// slice), numbers as "%4.2f"; a crossing slice's row says so.
void writeTable(std::ostream& out, const SliceTable& table,
                const std::vector<LocationColumn>& columns);

// Header x,y,column,row,node,slice,name,value,thickness,status,low,high,
// thickness_low,thickness_high, then a row per slice per location; numbers
// in their shortest form; empty fields where a value is blank or the
// location outside.
void writeCsv(std::ostream& out, const SliceTable& table,
              const std::vector<LocationColumn>& columns);

// One object {"project", "locations": [...]}; null where the CSV is empty.
// Bytes of a name that are not UTF-8 become replacement characters.
void writeJson(std::ostream& out, const SliceTable& table,
               const std::vector<LocationColumn>& columns);

}  // namespace borehole
