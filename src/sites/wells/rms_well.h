// RMS well ASCII: one well, its head on line 3, its logs named, then one
// station a line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sites/well_path.h"

namespace borehole {

// Whether line, the first of a file, opens an RMS well: a version number
// alone ("1.0").
bool opensRmsWell(std::string_view line);

// Reads the well of an RMS well file, as readWellFile describes the
// layout, its lines taken one at a time from line 1, and hands it to visit
// at the end. Only the stations are kept, not the lines. Throws
// InputError(label, line, ...) for a head line that is not "NAME X Y RKB",
// a log count that is not a whole number, fewer log lines than the count
// (a line of numbers where a log's name belongs included), a station line
// of other than 3 + N finite numbers, an undefined MD, a station that
// repeats the one above where MD is the length along the path, and the
// rule of every well's stations.
class RmsReader {
public:
  RmsReader(const std::string& label, std::function<void(const WellPath&)> visit);
  void take(std::string_view line, int n);
  void finish();

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void takeHead(std::string_view line);
  void takeLogCount(std::string_view line);
  void takeLogName(std::string_view line, int n);
  void takeStation(std::string_view line, int n);

  std::function<void(const WellPath&)> visit_;
  WellPath well_;
  int last_ = 0;           // the last line taken
  std::size_t logs_ = 0;   // the logs line 4 announces
  std::size_t named_ = 0;  // the log lines read so far
  std::size_t md_ = kNone; // the MD log, kNone when none
  std::vector<double> numbers_;
};

}  // namespace borehole
