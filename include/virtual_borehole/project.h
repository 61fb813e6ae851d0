// The library's public face: a project read once, which answers the column
// at one or many locations, a section along a line and the picks of
// deviated wells, as values (numbers, indices and words), never as text.
// Both programs' formats and the Python module are layers over it.
//
//   virtual_borehole::Project project("demo.prj");
//   const auto records = project.sample({{1200.0, 3400.0}}, {});
//   // records.value[k]: slice k's value at (1200, 3400), NaN when blank
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "virtual_borehole/records.h"

namespace borehole {
struct Project;
}

namespace virtual_borehole {

// Every refusal of some input: the file, the line (0 when none) and the
// message the programs print.
using InputError = borehole::InputError;

// How a slice's value at a location is taken: the node of the cell that
// holds it, or interpolated from the four nodes around it.
enum class Method { cell, bilinear };
// Which way the grids' values run: up, as elevations, or down, as depths.
enum class Values { elevation, depth };
// Which pick of a slice stands for it in a well's table of tops.
enum class PickChoice { first, last, deepest };

// Called now and then from the calling thread during a long call: between
// parts of a run, between blocks of records, and while a grid is read. It
// stops the call by throwing; the call then leaves nothing half made.
using Interrupt = std::function<void()>;

// One surface of the stack, as the project file lists it.
struct SliceInfo {
  std::string name;
  std::string path;              // the grid's, as written
  std::array<int32_t, 3> colour;  // red, green, blue as written
};

struct ProjectOptions {
  // The sense the values are read in; none: as the project file's values
  // line declares, else elevation.
  std::optional<Values> values;
  // Whether grid paths may name GDAL's network file systems (/vsicurl/, ...).
  bool allowNetwork = false;
};

// What a call is asked besides its sites.
struct RecordOptions {
  Method method = Method::cell;
  std::optional<double> datum;  // depths are taken below it when given
  FieldSet fields = allFields();  // the fields to fill; the rest stay empty
  Interrupt interrupt;          // may be empty
};

class Project {
public:
  // Reads and parses the project file at path. Throws InputError as the
  // programs refuse it. The grids are read by each call, not here.
  explicit Project(const std::string& path, ProjectOptions options = {});
  ~Project();
  Project(Project&&) noexcept;
  Project& operator=(Project&&) noexcept;

  const std::string& path() const;
  const ProjectOptions& options() const;
  Values values() const;  // the sense the calls read the values in
  std::vector<SliceInfo> slices() const;
  std::size_t sliceCount() const;
  // The slips of the project file the programs warn of, each as they
  // word it (without "warning: ").
  std::vector<std::string> warnings() const;
  // The headings of a wide layout's slice columns: each slice's name, a
  // name that comes again as NAME_2, NAME_3, ...
  std::vector<std::string> wideSliceNames() const;

  // The records of locations (x[i], y[i]), as the programs' CSV gives them,
  // a row per slice of each location (LocationRecords). Grids are read for
  // a part of the locations at a time, so that memory follows the part,
  // not the run; the records are made on every core. A location outside a
  // grid gets its rows, marked outside. x and y must be of one length.
  // Throws InputError for a grid that cannot be read, as the programs do,
  // and whatever options.interrupt throws.
  LocationRecords sample(const double* x, const double* y, std::size_t count,
                         const RecordOptions& options) const;
  LocationRecords sample(const std::vector<double>& x, const std::vector<double>& y,
                         const RecordOptions& options) const {
    return sample(x.data(), y.data(), std::min(x.size(), y.size()), options);
  }

  // The records of a section along the line through points, as --along
  // gives them (each with its distance): samples evenly spaced, both ends
  // and every vertex included, or one every step map units when a step is
  // given. Refuses, as InputError("", 0, ...): fewer than two points, a
  // line of no length, a count below 2, a step that is not above 0, and
  // more samples than a section takes.
  LocationRecords section(const std::vector<std::array<double, 2>>& points,
                          long long samples, std::optional<double> step,
                          const RecordOptions& options) const;

  // The picks of the wells of files (RMS well ASCII, well traces, CSV paths
  // and surveys), or of texts in memory (each with its label for messages),
  // the heads of survey tables from headsFile or headsText when given.
  // Throws InputError as --wells refuses the files and the grids.
  WellRecords picks(const WellSources& wells, Method method, const Interrupt& interrupt) const;

  const borehole::Project& project() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// For each well of records and each slice, the index of the record that
// stands for it in the table of tops: its pick chosen by choice (first,
// last or deepest of its down picks, of all its picks when none is down),
// else its first record, which says why it has none; -1 where the well has
// no record of the slice. Wells-major: tops[w * slices + k].
std::vector<int64_t> topsOf(const WellRecords& records, PickChoice choice, Values values);

}  // namespace virtual_borehole
