/*
 * Produces the text of one CSV field at a time for a location's slice rows, so a run that prints
 * only some fields builds only those. take stores a location's column, site and readings in a
 * Record the caller keeps, with X and Y formatted once; append then writes any field of any slice
 * from it. Slice names are quoted once, in the constructor.
 */
#include "render/log/location_cells.h"

#include <charconv>

#include "core/text_format.h"
#include "render/log/log_format.h"
#include "render/log/record_text.h"

namespace borehole {
namespace {

// An absent value appends nothing, leaving the CSV field empty.
void appendOr(std::string& out, const std::optional<double>& value,
              const std::optional<int>& decimals) {
  if (value) appendShortest(out, *value, decimals);
}

}  // namespace

LocationCells::LocationCells(const Project& project, ValueSense sense,
                             const std::optional<double>& datum,
                             const std::optional<int>& decimals)
    : project_(project), sense_(sense), datum_(datum), decimals_(decimals) {
  for (const Slice& slice : project_.slices) names_.push_back(csvField(slice.name));
}

void LocationCells::take(Record& record, const LocationColumn& column, const NamedSite& site,
                         const std::vector<SliceReading>& readings) const {
  // Only pointers are kept: column, site and readings must outlive every append that reads this
  // record.
  record.column = &column;
  record.site = &site;
  record.readings = &readings;
  // Cleared rather than replaced, so a record reused from location to location keeps its capacity;
  // every slice row then copies the same X and Y.
  record.x.clear();
  appendShortest(record.x, column.at.x, decimals_);
  record.y.clear();
  appendShortest(record.y, column.at.y, decimals_);
}

void LocationCells::append(std::string& out, const Record& record, std::size_t f, std::size_t k,
                           bool quoted) const {
  // Only a slice's own fields read its reading and its cell.
  static const SliceReading kNoReading{};
  static const std::optional<Cell> kNoCell;
  // x, y and distance fall outside both ranges and get the static defaults, so they never index
  // readings or the slices and k is not read for them.
  const SliceReading& r =
      f >= field::slice && f <= field::depth ? (*record.readings)[k] : kNoReading;
  const std::optional<Cell>& cell =
      f >= field::column && f <= field::node ? record.column->slices[k].cell : kNoCell;
  switch (f) {
    case field::x: out += record.x; return;
    case field::y: out += record.y; return;
    case field::column: if (cell) appendInteger(out, cell->column); return;
    case field::row: if (cell) appendInteger(out, cell->row); return;
    case field::node: if (cell) appendInteger(out, cell->nodeIndex); return;
    case field::slice: appendInteger(out, static_cast<long long>(k)); return;
    // With quoted set the name comes as csvField made it in the constructor, otherwise raw.
    case field::name: out += quoted ? names_[k] : project_.slices[k].name; return;
    case field::value: appendOr(out, r.value, decimals_); return;
    case field::thickness: appendOr(out, r.thickness, decimals_); return;
    case field::status: out += statusName(r.status); return;
    case field::low: if (r.band) appendShortest(out, r.band->first, decimals_); return;
    case field::high: if (r.band) appendShortest(out, r.band->second, decimals_); return;
    case field::thicknessLow:
      if (r.thicknessBand) appendShortest(out, r.thicknessBand->first, decimals_);
      return;
    case field::thicknessHigh:
      if (r.thicknessBand) appendShortest(out, r.thicknessBand->second, decimals_);
      return;
    case field::id: out += quoted ? csvField(record.site->name) : std::string(record.site->name); return;
    case field::depth: appendOr(out, depthOf(*record.readings, k, datum_, sense_), decimals_); return;
    case field::distance: appendOr(out, record.site->distance, decimals_); return;
    // Any other index appends nothing.
    default: return;
  }
}

}  // namespace borehole
