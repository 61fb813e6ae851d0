// Well traces as interpretation packages export them: '#' lines naming the
// well, its head and its datum, a line of column names, then one station a
// line.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sites/well_path.h"
#include "sites/wells/well_text.h"

namespace borehole {

// Whether line opens a trace: a '#' line naming the well ("# WELL NAME:").
// A file whose '#' lines before its first other line that is not blank
// hold one is laid out as well traces.
bool opensTrace(std::string_view line);

// Reads the wells of a trace file, as readWellFile describes the layout,
// its lines taken one at a time, and hands each to visit once whole; a file
// may hold several traces one after another, each opening with its own
// "# WELL NAME:" line. Only the well being read stands in memory. Throws
// InputError(label, line, ...) for a value of the head or the datum that
// is not a number, a trace without its head or its column line, a column
// line without MD, X, Y and one of Z or TVD (TVD without a datum), a
// station line of other than one value a column or not a number in a
// column used, and the rule of every well's stations.
class TraceReader {
public:
  TraceReader(const std::string& label, std::function<void(const WellPath&)> visit);
  void take(std::string_view line, int n);
  void finish();

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Columns {
    std::size_t count = 0;  // 0 until the column line
    std::size_t md = kNone, x = kNone, y = kNone, z = kNone, tvd = kNone;
    std::vector<std::string> names;
  };

  void takeComment(std::string_view comment, int n);
  double headValue(std::string_view value, std::string_view key, int n) const;
  void takeColumns(std::string_view line, int n);
  void takeStation(std::string_view line, int n);
  void finishWell();

  std::string label_;
  std::function<void(const WellPath&)> visit_;
  WellPath well_;
  bool open_ = false;  // a well's WELL NAME line has come
  std::optional<double> headX_, headY_;
  Columns columns_;
};

}  // namespace borehole
