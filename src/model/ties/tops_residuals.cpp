/*
 * Compares observed formation tops with the model's picks along each well. TopsMatch's constructor
 * maps every top's surface to a slice by a trimmed, lower-cased name and groups the matched tops
 * by well. residuals is then called once a well: topResidual turns each of its tops into a
 * TopResidual, which is added to its slice's tally and to the overall one. finish, called after
 * the last well, counts and warns of tops whose well never came; unknownSurfaces warns of tops
 * whose surface names no slice.
 */
#include "model/ties/tops_residuals.h"

#include <cmath>

#include "core/text_file.h"
#include "core/text_format.h"

namespace borehole {
namespace {

// Wells a warning lists at most: a run may give thousands.
constexpr std::size_t kWellsListed = 10;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Trims spaces and TABs and lowers ASCII letters only, so "  Top A\t" and "top a" find the same
// slice.
std::string foldedName(std::string_view name) {
  while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The observed TVDSS of top in well, where the table gives one or the
// path can.
std::optional<double> observedTvdss(const ObservedTop& top, const std::string& label,
                                    const WellPath& well) {
  if (top.depth) {
    switch (top.depthFrom) {
      // A z is an elevation, so its TVDSS is its negation: z -1200 gives 1200.
      case TopDepth::z: return -*top.depth;
      case TopDepth::tvd:
        if (!well.datum) {
          throw InputError(label, top.line,
                           "the top of " + top.surface + " gives a tvd, but well " + well.name +
                               " has no datum to measure it from: give its tvdss, z or md");
        }
        // A tvd of 1500 under a datum of 30 gives a TVDSS of 1470.
        return *top.depth - *well.datum;
      // Any other kind is taken as a TVDSS already.
      default: return *top.depth;
    }
  }
  // A top without a depth must carry an MD; its TVDSS is read from the path, and only within the
  // path's MD range.
  const double md = *top.md;
  if (md < well.topMd() || md > well.bottomMd()) {
    throw InputError(label, top.line,
                     "the top of " + top.surface + " lies at MD " + messageNumber(md) +
                         ", beyond well " + well.name + "'s path (MD " +
                         messageNumber(well.topMd()) + " to " + messageNumber(well.bottomMd()) +
                         "): its TVDSS cannot be known");
  }
  return well.at(md).tvdss;
}

std::string nameList(const std::vector<std::string>& names, std::size_t most) {
  std::string list;
  // At most most names, then the rest counted: 12 names with most 10 end in ", and 2 more"; no
  // names read "none".
  for (std::size_t i = 0; i < names.size() && i < most; ++i) {
    list += (i > 0 ? ", " : "") + names[i];
  }
  if (names.size() > most) list += ", and " + std::to_string(names.size() - most) + " more";
  return list.empty() ? "none" : list;
}

// The end of a warning of tops left out.
std::string leftOut(std::size_t count) {
  return count == 1 ? "its top is left out"
                    : "its " + plural(static_cast<long long>(count), "top") + " are left out";
}

}  // namespace

SliceNames::SliceNames(const Project& project) {
  for (int k = 0; k < project.sliceCount(); ++k) index_.emplace(foldedName(project.slice(k).name), k);
}

int SliceNames::find(std::string_view surface) const {
  const auto it = index_.find(foldedName(surface));
  return it == index_.end() ? -1 : it->second;
}

TopResidual topResidual(const ObservedTop& top, std::size_t index, const std::string& label,
                        int slice, const WellPath& well, const std::vector<WellRecord>& records,
                        ValueSense sense) {
  TopResidual r;
  r.top = index;
  r.slice = slice;
  r.observedMd = top.md;
  r.observedTvdss = observedTvdss(top, label, well);
  // When any ok record of this slice has down set, records without it are passed over, so a down
  // pick wins whenever one exists.
  bool anyDown = false;
  for (const WellRecord& w : records) {
    anyDown = anyDown || (w.slice == slice && w.status == WellStatus::ok && w.down);
  }
  // Records are ranked by MD when the top gives one, else by TVDSS.
  const auto distance = [&](const WellRecord& w) {
    return top.md ? std::fabs(w.md - *top.md) : std::fabs(pickTvdss(w, sense) - *r.observedTvdss);
  };
  const WellRecord* nearest = nullptr;
  r.status = WellStatus::outside;
  for (const WellRecord& w : records) {
    if (w.slice != slice) continue;
    // A record that is not ok leaves its status on the residual, the last such one winning, unless
    // some ok record is chosen.
    if (w.status != WellStatus::ok) {
      r.status = w.status;
      continue;
    }
    if (anyDown && !w.down) continue;
    // The strict comparison keeps the earlier record on a tie.
    if (!nearest || distance(w) < distance(*nearest)) nearest = &w;
  }
  if (!nearest) return r;
  r.status = WellStatus::ok;
  r.modelMd = nearest->md;
  r.modelTvdss = pickTvdss(*nearest, sense);
  // Positive when the model lies deeper: model 1210 against observed 1200 gives 10.
  r.dz = *r.modelTvdss - *r.observedTvdss;
  // dmd exists only for a top observed by MD.
  if (r.observedMd) r.dmd = *r.modelMd - *r.observedMd;
  return r;
}

// None before any top is matched, so there is no division by zero.
std::optional<double> TopsTally::meanDz() const {
  return matched > 0 ? std::optional<double>(sumDz / static_cast<double>(matched)) : std::nullopt;
}

std::optional<double> TopsTally::rmsDz() const {
  return matched > 0 ? std::optional<double>(std::sqrt(sumSquaredDz / static_cast<double>(matched)))
                     : std::nullopt;
}

void TopsTally::add(const TopResidual& residual, const std::string& well) {
  if (!residual.dz) {
    ++noPick;
    return;
  }
  ++matched;
  const double dz = *residual.dz;
  sumDz += dz;
  sumSquaredDz += dz * dz;
  // Only a strictly larger |dz| replaces the first: dz -3 then 3 keeps the first well.
  if (matched == 1 || std::fabs(dz) > maxAbsDz) {
    maxAbsDz = std::fabs(dz);
    maxAbsDzWell = well;
  }
}

TopsMatch::TopsMatch(const ObservedTops& tops, const Project& project)
    : tops_(tops), project_(project), slices_(static_cast<std::size_t>(project.sliceCount())) {
  const SliceNames names(project);
  for (std::size_t i = 0; i < tops.tops.size(); ++i) {
    const ObservedTop& top = tops.tops[i];
    sliceOf_.push_back(names.find(top.surface));
    // A top whose surface names no slice is counted here and never grouped by well, so residuals
    // and finish pass it over.
    if (sliceOf_.back() < 0) {
      ++unknownSurface_;
    } else {
      ++slices_[static_cast<std::size_t>(sliceOf_.back())].tops;
      byWell_[top.well].push_back(i);
    }
  }
  // The overall tally counts every top, those of unknown surfaces included, unlike the slices'
  // tallies.
  all_.tops = tops.tops.size();
}

std::vector<InputWarning> TopsMatch::unknownSurfaces() const {
  std::vector<std::string> slices;
  for (const Slice& s : project_.slices) slices.push_back(s.name);
  std::vector<InputWarning> warnings;
  std::unordered_map<std::string, std::size_t> said;  // folded name: its warning
  std::vector<std::size_t> counts;
  for (std::size_t i = 0; i < tops_.tops.size(); ++i) {
    if (sliceOf_[i] >= 0) continue;
    const ObservedTop& top = tops_.tops[i];
    // One warning per folded surface name, at the line of its first top; later tops only raise its
    // count.
    const auto [it, fresh] = said.emplace(foldedName(top.surface), warnings.size());
    if (!fresh) {
      ++counts[it->second];
      continue;
    }
    counts.push_back(1);
    warnings.push_back({tops_.label, top.line, "surface " + quotedExcerpt(top.surface)});
  }
  // Messages are finished after the loop, once each count is known; every slice is listed.
  for (std::size_t w = 0; w < warnings.size(); ++w) {
    warnings[w].message += " is no slice of " + project_.path + " (its slices: " +
                           nameList(slices, slices.size()) + "): " +
                           leftOut(counts[w]);
  }
  return warnings;
}

std::vector<TopResidual> TopsMatch::residuals(const WellPath& well,
                                              const std::vector<WellRecord>& records,
                                              ValueSense sense) {
  // Each well is listed once, in the order it was first passed, for finish's message.
  if (seen_.emplace(well.name, true).second) wellNames_.push_back(well.name);
  std::vector<TopResidual> result;
  const auto it = byWell_.find(well.name);
  if (it == byWell_.end()) return result;
  for (const std::size_t i : it->second) {
    result.push_back(topResidual(tops_.tops[i], i, tops_.label, sliceOf_[i], well, records, sense));
    slices_[static_cast<std::size_t>(sliceOf_[i])].add(result.back(), well.name);
    all_.add(result.back(), well.name);
  }
  return result;
}

std::vector<InputWarning> TopsMatch::finish() {
  std::vector<InputWarning> warnings;
  std::unordered_map<std::string, std::size_t> said;
  std::vector<std::size_t> counts;
  for (std::size_t i = 0; i < tops_.tops.size(); ++i) {
    const ObservedTop& top = tops_.tops[i];
    // Tops of unknown surfaces are left to unknownSurfaces. A well is known only if residuals was
    // called with its name matched exactly, not folded.
    if (sliceOf_[i] < 0 || seen_.count(top.well) > 0) continue;
    TopsTally& slice = slices_[static_cast<std::size_t>(sliceOf_[i])];
    ++slice.unknownWell;
    ++all_.unknownWell;
    // One warning per well name; its further tops are counted as for unknown surfaces.
    const auto [it, fresh] = said.emplace(top.well, warnings.size());
    if (!fresh) {
      ++counts[it->second];
      continue;
    }
    counts.push_back(1);
    warnings.push_back({tops_.label, top.line, "well " + quotedExcerpt(top.well)});
  }
  for (std::size_t w = 0; w < warnings.size(); ++w) {
    warnings[w].message += " is none of the run's wells (" + nameList(wellNames_, kWellsListed) +
                           "): " +
                           leftOut(counts[w]);
  }
  return warnings;
}

}  // namespace borehole
