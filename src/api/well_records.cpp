// The picks of deviated wells, as arrays, and the table of tops they make.
#include <limits>
#include <optional>

#include "api/project_impl.h"
#include "model/wells/well_depth_hint.h"
#include "model/wells/well_picks.h"
#include "render/log/wide_log.h"
#include "sites/well_path.h"

namespace virtual_borehole {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

void addRecords(const borehole::WellPath& well, const std::vector<borehole::WellRecord>& records,
                borehole::ValueSense sense, WellRecords& r) {
  // w is this well's index in r.wells and is stored in every row of the well.
  const auto w = static_cast<int64_t>(r.wells.size());
  r.wells.push_back(well.name);
  // Every array gets one push per record, so all of them stay the same length, one row per record.
  for (const borehole::WellRecord& rec : records) {
    const bool pick = rec.status == borehole::WellStatus::ok;
    const bool blank = rec.status == borehole::WellStatus::blank;
    r.well.push_back(w);
    r.slice.push_back(rec.slice);
    // Positions are kept only for ok picks; every other status gets NaN.
    r.md.push_back(pick ? rec.md : kNone);
    r.x.push_back(pick ? rec.x : kNone);
    r.y.push_back(pick ? rec.y : kNone);
    r.z.push_back(pick ? rec.z : kNone);
    r.tvdss.push_back(pick ? borehole::pickTvdss(rec, sense) : kNone);
    // down is 1 or 0 for a pick and -1 for anything else.
    r.down.push_back(pick ? (rec.down ? 1 : 0) : -1);
    r.status.push_back(static_cast<uint8_t>(rec.status));
    r.tvd.push_back(pick && rec.tvd ? *rec.tvd : kNone);
    // An md range is kept only for blank records.
    r.mdFrom.push_back(blank ? rec.fromMd : kNone);
    r.mdTo.push_back(blank ? rec.toMd : kNone);
  }
}

}  // namespace

WellRecords Project::picks(const WellSources& wells, Method method,
                           const Interrupt& interrupt) const {
  const borehole::Project& p = impl_->project;
  std::optional<borehole::WellHeads> heads;
  // A heads file wins over heads text; with neither one, h is null.
  if (!wells.headsFile.empty()) {
    heads = borehole::readHeadFile(wells.headsFile.c_str(), wells.headsFile);
  } else if (!wells.headsText.empty()) {
    heads = borehole::readHeads(wells.headsText, wells.headsLabel);
  }
  const borehole::WellHeads* h = heads ? &*heads : nullptr;
  borehole::WellFiles files(wells.files, h);
  // eachWell visits the well files first, then each text well in the order given.
  const borehole::EachWell eachWell = [&](const borehole::WellVisitor& visit) {
    files.each(visit);
    for (const WellText& t : wells.texts) borehole::readWells(t.text, t.label, h, visit);
  };
  borehole::ReadBuffers buffers;
  prepare(buffers, impl_->options, interrupt);
  std::vector<borehole::InputWarning> read;
  borehole::WellDepthHint hint;
  WellRecords r;
  r.slices = p.slices.size();
  const std::vector<std::optional<double>> levels = borehole::pickWells(
      p, eachWell, methodOf(method), impl_->sense, buffers, read,
      [&](const borehole::WellPath& well, const std::vector<borehole::WellRecord>& records) {
        // The interrupt is checked once per well, before that well's records are added.
        if (interrupt) interrupt();
        hint.add(records);
        addRecords(well, records, impl_->sense, r);
      });
  Warnings warnings;
  warnings.add(read);
  // Only the elevation sense asks the hint for a warning.
  if (impl_->sense == borehole::ValueSense::elevation) {
    if (const auto warning = hint.warning(levels)) warnings.add(*warning);
  }
  r.warnings = warnings.take();
  return r;
}

// The result holds, at w * slices + k, the row index of well w's chosen record for slice k, or -1.
std::vector<int64_t> topsOf(const WellRecords& records, PickChoice choice, Values values) {
  const borehole::PickChoice pick = choice == PickChoice::last      ? borehole::PickChoice::last
                                    : choice == PickChoice::deepest ? borehole::PickChoice::deepest
                                                                    : borehole::PickChoice::first;
  const borehole::ValueSense sense =
      values == Values::depth ? borehole::ValueSense::depth : borehole::ValueSense::elevation;
  std::vector<int64_t> tops(records.wells.size() * records.slices, -1);
  std::size_t row = 0;
  for (std::size_t w = 0; w < records.wells.size(); ++w) {
    // The well's records as the library holds them, to choose among.
    const std::size_t first = row;
    std::vector<borehole::WellRecord> own;
    // This relies on each well's rows being contiguous and in well order, as addRecords writes
    // them; well w's rows start where well w - 1's rows ended.
    for (; row < records.well.size() && records.well[row] == static_cast<int64_t>(w); ++row) {
      // Only slice, status, md, z and down are restored; every other field keeps its default.
      borehole::WellRecord rec;
      rec.slice = records.slice[row];
      rec.status = static_cast<borehole::WellStatus>(records.status[row]);
      rec.md = records.md[row];
      rec.z = records.z[row];
      rec.down = records.down[row] == 1;
      own.push_back(rec);
    }
    for (std::size_t k = 0; k < records.slices; ++k) {
      const borehole::WellRecord* chosen =
          borehole::chosenPick(own, static_cast<int>(k), pick, sense);
      int64_t& top = tops[w * records.slices + k];
      if (chosen) {
        // The pointer difference is the record's position in own; adding first makes it a row
        // index. With first = 12 and own[3] chosen, the top is 15.
        top = static_cast<int64_t>(first) + (chosen - own.data());
        continue;
      }
      // When no pick is chosen, the first row of the slice is used whatever its status; the top
      // stays -1 if the well has no record for that slice.
      for (std::size_t i = 0; i < own.size() && top < 0; ++i) {
        if (own[i].slice == static_cast<int>(k)) top = static_cast<int64_t>(first + i);
      }
    }
  }
  return tops;
}

}  // namespace virtual_borehole
