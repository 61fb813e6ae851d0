#include "model/wells/well_record.h"

#include <algorithm>
#include <tuple>

namespace borehole {

const char* wellStatusName(WellStatus status) {
  switch (status) {
    case WellStatus::ok: return "ok";
    case WellStatus::above: return "above";
    case WellStatus::below: return "below";
    case WellStatus::outside: return "outside";
    case WellStatus::blank: return "blank";
  }
  return "";
}

void sortWellRecords(std::vector<WellRecord>& records) {
  // Picks by their MD, blanks by the start of theirs; the records of no MD
  // after them, by slice.
  auto key = [](const WellRecord& r) {
    const bool hasMd = r.status == WellStatus::ok || r.status == WellStatus::blank;
    return std::make_tuple(!hasMd, hasMd ? (r.status == WellStatus::ok ? r.md : r.fromMd) : 0.0,
                           r.slice);
  };
  std::stable_sort(records.begin(), records.end(),
                   [&](const WellRecord& a, const WellRecord& b) { return key(a) < key(b); });
}

}  // namespace borehole
