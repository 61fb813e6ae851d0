// The records of locations and of a section, as arrays.
#include <cmath>
#include <limits>
#include <memory>

#include "model/column/location_parts.h"
#include "api/project_impl.h"
#include "core/ordered_blocks.h"
#include "grid/held_grids.h"
#include "model/column/column.h"
#include "model/section/section.h"
#include "render/log/log_format.h"

namespace virtual_borehole {
namespace {

using borehole::Location;

// NaN marks a missing reading in every double array; NaN never compares equal to anything, so a
// caller has to test for it with isnan.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

double orNone(const std::optional<double>& v) { return v ? *v : kNone; }

// FieldSet is a bit mask, and a field is wanted when its bit from fieldBit is set.
bool wants(FieldSet fields, Field f) { return (fields & fieldBit(f)) != 0; }

// Room for every field asked, rows long.
void reserveFields(LocationRecords& r, FieldSet fields, std::size_t rows) {
  // Only the wanted arrays get sized; the rest stay empty, so every write into them must check
  // wants first, as fillLocation does. With 1000 locations of 5 slices, each wanted array gets
  // 5000 entries.
  auto fit = [&](auto& array, Field f) {
    if (wants(fields, f)) array.resize(rows);
  };
  fit(r.x, Field::x);
  fit(r.y, Field::y);
  fit(r.column, Field::column);
  fit(r.row, Field::row);
  fit(r.node, Field::node);
  fit(r.slice, Field::slice);
  fit(r.value, Field::value);
  fit(r.thickness, Field::thickness);
  fit(r.status, Field::status);
  fit(r.low, Field::low);
  fit(r.high, Field::high);
  fit(r.thicknessLow, Field::thicknessLow);
  fit(r.thicknessHigh, Field::thicknessHigh);
  fit(r.depth, Field::depth);
  fit(r.distance, Field::distance);
}

// What a block of locations saw besides its rows.
struct Tally {
  // outside counts locations whose whole column is outside; outsideOfSlice counts outside
  // locations per slice; signs collects thickness signs, and only in the elevation sense.
  std::size_t outside = 0;
  std::vector<std::size_t> outsideOfSlice;
  borehole::ThicknessSigns signs;
};

// A run of locations: their places, and a section's distances.
struct Sites {
  const double* x;
  const double* y;
  // When samples is set, places and distances come from the section's samples and x and y are not
  // read; otherwise x and y each hold count points.
  const std::vector<borehole::SectionSample>* samples = nullptr;
  std::size_t count = 0;
  Location at(std::size_t i) const {
    return samples ? (*samples)[i].at : Location{x[i], y[i]};
  }
};

// Location i's rows, from row i * slices on.
void fillLocation(const borehole::LocationColumn& column,
                  const std::vector<borehole::SliceReading>& readings, std::size_t i,
                  const Sites& sites, const RecordOptions& options, borehole::ValueSense sense,
                  LocationRecords& r) {
  const FieldSet f = options.fields;
  const std::size_t m = column.slices.size();
  for (std::size_t k = 0; k < m; ++k) {
    // Rows go location by location. With 3 slices, location 2's slice 1 lands in row 2 * 3 + 1 =
    // 7. Because i counts across all sites rather than within a part, separate parts and blocks
    // write rows that never overlap.
    const std::size_t row = i * m + k;
    const borehole::SliceReading& s = readings[k];
    const auto& cell = column.slices[k].cell;
    if (wants(f, Field::x)) r.x[row] = column.at.x;
    if (wants(f, Field::y)) r.y[row] = column.at.y;
    // A slice with no grid cell gets -1 for column, row and node.
    if (wants(f, Field::column)) r.column[row] = cell ? cell->column : -1;
    if (wants(f, Field::row)) r.row[row] = cell ? cell->row : -1;
    if (wants(f, Field::node)) r.node[row] = cell ? cell->nodeIndex : -1;
    if (wants(f, Field::slice)) r.slice[row] = static_cast<int32_t>(k);
    if (wants(f, Field::value)) r.value[row] = orNone(s.value);
    if (wants(f, Field::thickness)) r.thickness[row] = orNone(s.thickness);
    if (wants(f, Field::status)) r.status[row] = static_cast<uint8_t>(s.status);
    if (wants(f, Field::low)) r.low[row] = s.band ? s.band->first : kNone;
    if (wants(f, Field::high)) r.high[row] = s.band ? s.band->second : kNone;
    if (wants(f, Field::thicknessLow)) {
      r.thicknessLow[row] = s.thicknessBand ? s.thicknessBand->first : kNone;
    }
    if (wants(f, Field::thicknessHigh)) {
      r.thicknessHigh[row] = s.thicknessBand ? s.thicknessBand->second : kNone;
    }
    if (wants(f, Field::depth)) {
      // depthOf is handed every reading of the location, not just slice k's.
      r.depth[row] = orNone(borehole::depthOf(readings, k, options.datum, sense));
    }
    if (wants(f, Field::distance)) {
      // A distance exists only along a section; plain sampling gets NaN.
      r.distance[row] = sites.samples ? (*sites.samples)[i].distance : kNone;
    }
  }
}

// The rows of locations first ... first + count - 1 of sites, from
// borehole, on every core; what they saw added to tally.
void fillPart(const borehole::Borehole& borehole, const Sites& sites, std::size_t first,
              std::size_t count, const RecordOptions& options, borehole::ValueSense sense,
              LocationRecords& r, Tally& tally) {
  const std::size_t m = borehole.slices.size();
  const unsigned threads = borehole::recordThreads();
  const std::size_t slots = borehole::slotCount(threads);
  std::vector<Tally> tallies(slots);
  const bool signs = sense == borehole::ValueSense::elevation;
  auto fill = [&](const borehole::Block& block) {
    Tally& t = tallies[block.slot];
    // Slots are reused from block to block, so each block resets its tally; hand then adds every
    // block's counts exactly once.
    t = Tally();
    t.outsideOfSlice.assign(m, 0);
    // thread_local keeps these buffers' capacity across locations and calls on the same thread;
    // columnAt and readingsOf overwrite them for each location.
    thread_local borehole::LocationColumn column;
    thread_local std::vector<borehole::SliceReading> readings;
    for (std::size_t i = first + block.first; i < first + block.last; ++i) {
      borehole.columnAt(sites.at(i), column);
      borehole::readingsOf(column, sense, readings);
      fillLocation(column, readings, i, sites, options, sense, r);
      for (std::size_t k = 0; k < m; ++k) t.outsideOfSlice[k] += isOutside(column.slices[k]);
      t.outside += isOutside(column) ? 1 : 0;
      // Once the signs are settled, later locations are no longer added to them.
      if (signs && !t.signs.settled()) t.signs.add(readings);
    }
  };
  auto hand = [&](const borehole::Block& block) {
    const Tally& t = tallies[block.slot];
    tally.outside += t.outside;
    // The first merge grows the caller's per-slice counts to m entries; later merges leave them as
    // they are.
    tally.outsideOfSlice.resize(m, 0);
    for (std::size_t k = 0; k < m; ++k) tally.outsideOfSlice[k] += t.outsideOfSlice[k];
    tally.signs.add(t.signs);
    if (options.interrupt) options.interrupt();
    return true;
  };
  // With 4 slices, a block is 8192 / 4 = 2048 locations. With 200 slices, 8192 / 200 = 40, which
  // is raised to the floor of 64. An m of 0 counts as 1.
  const std::size_t blockSize = std::max<std::size_t>(64, 8192 / std::max<std::size_t>(m, 1));
  // Fewer than 65536 readings run on one thread; 10000 locations of 5 slices (50000 readings) stay
  // on one thread.
  borehole::orderedBlocks(count, blockSize, count * m < (std::size_t{1} << 16) ? 1 : threads,
                          fill, hand);
}

// Every record of sites, the grids read for a part of them at a time (a
// section's, whose samples are few, at once).
LocationRecords records(const Project& project, const Sites& sites,
                        const RecordOptions& options, borehole::ValueSense sense) {
  const borehole::Project& p = project.project();
  LocationRecords r;
  r.locations = sites.count;
  r.slices = p.slices.size();
  reserveFields(r, options.fields, r.locations * r.slices);
  // A section reads all of its samples in one part, at least 1 long so the loop moves on.
  // Otherwise locationsPerPart sets the part size from the slice count.
  const std::size_t part =
      sites.samples ? std::max<std::size_t>(sites.count, 1) : borehole::locationsPerPart(r.slices);
  // Each part reads the grids again: a grid that can be read only once (a
  // pipe) is held whole by the first part's reading.
  const auto held = part < sites.count ? std::make_shared<borehole::HeldGrids>() : nullptr;
  Warnings warnings;
  Tally tally;
  // The grids are read once at least, for what they refuse.
  for (std::size_t first = 0; first == 0 || first < sites.count; first += part) {
    if (options.interrupt) options.interrupt();
    const std::size_t count = std::min(part, sites.count - first);
    borehole::ReadBuffers buffers;
    // Each part gets fresh buffers but shares held with the other parts.
    prepare(buffers, project.options(), options.interrupt);
    buffers.held = held;
    // The lambda turns a part-local index into the site first + i.
    const borehole::Borehole borehole = borehole::readBorehole(
        p, count, [&](std::size_t i) { return sites.at(first + i); },
        methodOf(options.method), buffers);
    // Warnings keeps each text only once, so a grid warning repeated by every part is said just
    // once.
    warnings.add(borehole.warnings);
    fillPart(borehole, sites, first, count, options, sense, r, tally);
    if (sites.samples && first == 0) {
      // A section's samples outside a grid are gaps, said once a grid.
      for (std::size_t k = 0; k < tally.outsideOfSlice.size(); ++k) {
        // Slices with no outside samples are skipped, and so is any slice whose latticeOf is not
        // its own index.
        if (tally.outsideOfSlice[k] == 0 || borehole.slices[k].latticeOf != static_cast<int>(k)) {
          continue;
        }
        warnings.add(std::to_string(tally.outsideOfSlice[k]) + " of " +
                     std::to_string(sites.count) + " samples lie outside the grid of " +
                     borehole.slices[k].path + borehole::sliceLabel(p, static_cast<int>(k)) +
                     ": the section has gaps there");
      }
    }
  }
  // This warning comes only in the elevation sense, and only when the gathered signs seem to be
  // depths.
  if (sense == borehole::ValueSense::elevation && tally.signs.seemDepths()) {
    warnings.add(std::string("every thickness is negative: ") + borehole::kSeemDepths);
  }
  r.outside = tally.outside;
  r.warnings = warnings.take();
  return r;
}

}  // namespace

LocationRecords Project::sample(const double* x, const double* y, std::size_t count,
                                const RecordOptions& options) const {
  // A Sites with x and y and no samples reads count points from the two arrays.
  Sites sites{x, y};
  sites.count = count;
  return records(*this, sites, options, impl_->sense);
}

LocationRecords Project::section(const std::vector<std::array<double, 2>>& points,
                                 long long samples, std::optional<double> step,
                                 const RecordOptions& options) const {
  std::vector<Location> at;
  for (const auto& p : points) at.push_back({p[0], p[1]});
  // The refusals name the argument at fault, as the programs name the option.
  const auto named = [](const char* argument, const auto& make) {
    try {
      return make();
    } catch (const InputError& e) {
      throw InputError(e.file(), e.line(), std::string(argument) + ": " + e.message());
    }
  };
  const borehole::Polyline line = named("points", [&] { return borehole::polylineOf(at); });
  // When step is given it wins and samples is ignored, and the name in any refusal follows that
  // choice.
  const std::vector<borehole::SectionSample> taken = named(step ? "step" : "samples", [&] {
    return step ? borehole::samplesByStep(line, *step) : borehole::samplesByCount(line, samples);
  });
  // sites points into taken, which stays alive until records returns.
  Sites sites{nullptr, nullptr, &taken, taken.size()};
  return records(*this, sites, options, impl_->sense);
}

}  // namespace virtual_borehole
