// The spread of an ensemble as text: per location and slice, or per well
// and slice, the order statistics over the realisations used, as a table,
// CSV or JSON; and the plain records of each realisation, one after the
// other, each marked with its realisation.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/ensemble/ensemble_stats.h"
#include "model/ensemble/tops_spread.h"
#include "project/project.h"
#include "render/log/log_format.h"
#include "sites/locations.h"
#include "sites/well_path.h"

namespace borehole {

// What the spreads' writers say of the run besides the spreads.
struct EnsembleText {
  LogFormat format = LogFormat::table;  // table, csv or json
  std::optional<int> decimals;          // every number but a count or an index
  std::vector<int> used, skipped;       // the realisations read, those left out
};

// The field names of a location's spread, in the order the CSV writes
// them: x,y,id,slice,name,n,value_mean,value_std,value_min,value_p10,
// value_p50,value_p90,value_max,thickness_n,thickness_mean,...,
// thickness_max,ok,blank,crossing,outside, and distance for a section.
std::vector<std::string> siteSpreadFields(bool section);
// The field names of a well's spread: well,slice,name,n,p_penetrated,
// md_mean,md_std,md_p10,md_p50,md_p90,tvdss_mean,tvdss_std,tvdss_p10,
// tvdss_p50,tvdss_p90,p_inverted.
std::vector<std::string> wellSpreadFields();

// Writes the spread of every slice of project at count sites (site i by
// siteAt(i), at locationAt(i)) from ensemble:
// - csv: siteSpreadFields' header, then a row per slice per site; numbers
//   in their shortest form, empty where a spread has no value;
// - table: per site a heading (its name when it has one, X, Y, the
//   distance of a section's sample) and the fields from slice on, each
//   right-aligned in its column, numbers as "%4.2f";
// - json: {"project", "realisations": {"used", "skipped"}, "locations":
//   [{"x", "y", "id", "distance", "slices": [{"slice", "name", "n", "value":
//   {"mean", "std", "min", "p10", "p50", "p90", "max"}, "thickness": {"n",
//   ...}, "status": {"ok", "blank", "crossing", "outside"}}]}]}, null where
//   a spread has no value ("distance" for a section only).
void writeSiteSpreads(std::ostream& out, const Project& project, std::size_t count,
                      const std::function<Location(std::size_t)>& locationAt,
                      const std::function<NamedSite(std::size_t)>& siteAt,
                      const SiteEnsemble& ensemble, const EnsembleText& text);

// Writes the spread of every slice of project along each of wells, as
// writeSiteSpreads does (wellSpreadFields; the table's heading the well's
// name; json {"project", "realisations", "wells": [{"name", "slices":
// [{"slice", "name", "n", "p_penetrated", "md": {"mean", "std", "p10",
// "p50", "p90"}, "tvdss": {...}, "p_inverted"}]}]}).
void writeWellSpreads(std::ostream& out, const Project& project,
                      const std::vector<WellPath>& wells, const WellEnsemble& ensemble,
                      const EnsembleText& text);

// One observed top of a run, as the spreads of the tops write it: its
// well, its slice and where the well found it, and its spread.
struct TopSpreadRow {
  std::string well;
  TopResidual observed;  // slice, observedMd and observedTvdss
  TopSpread spread;
};

// The field names of an observed top's spread: well,slice,name,
// observed_md,observed_tvdss,n,dz_mean,dz_std,dz_p10,dz_p50,dz_p90,
// model_tvdss_p10,model_tvdss_p90,within.
std::vector<std::string> topSpreadFields();

// Writes the spread of each of rows (in their order), as writeWellSpreads
// does: csv a row per top, within true or false (empty where n is 0); table
// a heading per well (each run of its rows) and the fields from slice on;
// json {"project", "realisations", "tops": [{topSpreadFields...}]}, null
// where the CSV is empty and within a JSON boolean.
void writeTopSpreads(std::ostream& out, const Project& project,
                     const std::vector<TopSpreadRow>& rows, const EnsembleText& text);

// The plain records of each realisation in turn onto one stream: each
// realisation's whole output (as its writer makes it) handed to add in
// order, made into one document of format:
// - csv: one header, "realisation," before the plain one, and each row
//   with the realisation's number before its fields;
// - table: each realisation's output under a line "realisation R";
// - json: {"realisations": [{"realisation": R, "log": {...}}]}.
class RealisationRecords {
public:
  RealisationRecords(std::ostream& out, LogFormat format) : out_(out), format_(format) {}
  void add(int realisation, const std::string& text);
  // Closes the document (json).
  void end();

private:
  std::ostream& out_;
  LogFormat format_;
  std::size_t added_ = 0;
};

}  // namespace borehole
