// Observed tops against the model: each top matched to its slice by name
// and to the model's pick of that slice along its well, the difference
// between them, and what they come to per slice and over all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/input_error.h"
#include "core/value_sense.h"
#include "model/wells/well_record.h"
#include "project/project.h"
#include "sites/observed_tops.h"
#include "sites/well_path.h"

namespace borehole {

// The slice a surface's name stands for: a slice of the same name, both
// trimmed of blanks (spaces, TABs) and compared in any case (ASCII letters
// alike in either case); the first of slices named alike; -1 when none.
class SliceNames {
public:
  explicit SliceNames(const Project& project);
  int find(std::string_view surface) const;

private:
  std::unordered_map<std::string, int> index_;
};

// What one observed top comes to against the model.
struct TopResidual {
  std::size_t top = 0;  // its index among the table's tops
  int slice = 0;
  // Where the well found it: its MD when the table gives one; its TVDSS as
  // the table gives it (from a TVD, by the well's datum), or from the
  // well's path at its MD.
  std::optional<double> observedMd, observedTvdss;
  // The model's pick: its MD and the surface's TVDSS there (the value of
  // a grid of depths, the negated value of one of elevations).
  std::optional<double> modelMd, modelTvdss;
  // Model minus observed: dz is positive where the model is deeper; dmd
  // only for a top with an MD.
  std::optional<double> dz, dmd;
  // ok with a pick; else why the slice has none along the well.
  WellStatus status = WellStatus::ok;
};

// The residual of top (its index in a table labelled label) on slice
// along well, whose records (wellRecords) are given: the slice's pick
// nearest in MD to the top's MD, or by TVDSS when it gives none, among the
// down picks (among all when none is down); the first of two as near.
// Throws InputError(label, top.line, ...) for a top whose TVDSS must come
// from the path at an MD beyond the well's ends, or from a TVD in a well
// without a datum.
TopResidual topResidual(const ObservedTop& top, std::size_t index, const std::string& label,
                        int slice, const WellPath& well, const std::vector<WellRecord>& records,
                        ValueSense sense);

// The tops of one slice, or of all, against the model.
struct TopsTally {
  // In the table, its well known or not (over all slices: its surface too).
  std::size_t tops = 0;
  std::size_t matched = 0;      // with a pick of the model
  std::size_t noPick = 0;       // in a well of the run that has no pick of the slice
  std::size_t unknownWell = 0;  // left out: no well of the run has its name
  double sumDz = 0, sumSquaredDz = 0;
  double maxAbsDz = 0;          // the largest |dz| of those matched,
  std::string maxAbsDzWell;     // and its well: the first of equals

  std::optional<double> meanDz() const;
  std::optional<double> rmsDz() const;
  // Counts residual (of a top of well) as matched or of no pick.
  void add(const TopResidual& residual, const std::string& well);
};

// The observed tops of a run matched to its wells as they come: each
// well's tops and their residuals, the surfaces and wells the table names
// that the run does not know, and the tallies.
class TopsMatch {
public:
  // Keeps references to both.
  TopsMatch(const ObservedTops& tops, const Project& project);

  // One warning for each surface no slice matches, in the order the table
  // first names them, at that line, listing the slices' names.
  std::vector<InputWarning> unknownSurfaces() const;

  // The residuals of well's tops, in the table's order, tallied. Throws
  // what topResidual throws.
  std::vector<TopResidual> residuals(const WellPath& well, const std::vector<WellRecord>& records,
                                     ValueSense sense);

  // Once every well is done: one warning for each well the table names
  // that the run gave no well of, in the order it first names them, at that
  // line, listing the wells there are (the first ten); their tops are
  // tallied as unknown.
  std::vector<InputWarning> finish();

  const ObservedTops& tops() const { return tops_; }
  const TopsTally& slice(int k) const { return slices_[static_cast<std::size_t>(k)]; }
  const TopsTally& all() const { return all_; }
  std::size_t unknownSurface() const { return unknownSurface_; }
  std::size_t wellCount() const { return wellNames_.size(); }

private:
  const ObservedTops& tops_;
  const Project& project_;
  std::vector<int> sliceOf_;  // each top's slice, -1 for an unknown surface
  std::unordered_map<std::string, std::vector<std::size_t>> byWell_;  // known surfaces only
  std::vector<std::string> wellNames_;  // of the run, in order, each once
  std::unordered_map<std::string, bool> seen_;
  std::vector<TopsTally> slices_;
  TopsTally all_;
  std::size_t unknownSurface_ = 0;
};

}  // namespace borehole
