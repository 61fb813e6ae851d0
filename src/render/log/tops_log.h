// Observed tops against the model as text: a table for people, CSV and
// JSON for scripts. Each well's residuals are written as they come; the
// summary, per slice and over all, once the wells are done.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/ties/tops_residuals.h"
#include "project/project.h"
#include "render/log/log_format.h"
#include "sites/well_path.h"

namespace borehole {

// The field names of a top's record, in the order the CSV writes them:
// well,slice,name,observed_md,observed_tvdss,model_md,model_tvdss,dz,dmd,
// status,surface (the top's surface as the table names it).
std::vector<std::string> topResidualFields();
// The field names of a summary's row: slice,name,matched,mean_dz,rms_dz,
// max_abs_dz,max_abs_dz_well,tops,no_pick,unknown_well,unknown_surface.
std::vector<std::string> topsSummaryFields();

// Writes the residuals of one run: begin once, write once per well in
// order, end once, after match.finish(). The stream's state tells whether
// the writes went through.
class TopsLogWriter {
public:
  virtual ~TopsLogWriter() = default;
  virtual void begin() = 0;
  virtual void write(const WellPath& well, const std::vector<TopResidual>& residuals) = 0;
  virtual void end() = 0;
};

// The writer of format (table, csv or json) onto out for the tops of match
// (which must outlive it):
// - table: for each well with tops a heading "well NAME", then a row per
//   top: slice, name, observed_md, observed_tvdss, model_md, model_tvdss,
//   dz, dmd, status, numbers as "%4.2f"; then the summary: a line of the
//   counts, and a row per slice and one "all".
// - csv: the header of topResidualFields, a row per top, empty fields where
//   a top has none; with summary, a blank line and the summary's table
//   (topsSummaryFields), a row per slice and one whose slice is empty and
//   name "all" (unknown_surface only there). Numbers in their shortest
//   form.
// - json: {"project", "tops": [{topResidualFields...}], "summary":
//   {"slices": [{...}], "all": {...}}}, null where the CSV is empty.
// decimals, when given (0 to 17), writes every number but the slice's
// index and the counts by decimalsText.
std::unique_ptr<TopsLogWriter> makeTopsLogWriter(LogFormat format, std::ostream& out,
                                                 const TopsMatch& match, const Project& project,
                                                 bool summary,
                                                 const std::optional<int>& decimals = {});

}  // namespace borehole
