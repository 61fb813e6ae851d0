// libFuzzer target: the well files' readers on any bytes, with a table of
// heads for surveys. A well read has two stations or more, in increasing
// MD, every number finite, and a position at any MD between its ends.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/input_error.h"
#include "sites/well_path.h"

namespace {

bool finite(const borehole::PathPoint& p) {
  return std::isfinite(p.md) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.tvdss);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const borehole::WellHeads heads =
      borehole::readHeads("well,x,y,kb\nA,100,200,25\nB,-50,0,10\n", "heads.csv");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const borehole::WellPath& well : borehole::readWells(text, "fuzz.w", &heads)) {
      if (well.stations.size() < 2) __builtin_trap();
      for (std::size_t i = 0; i < well.stations.size(); ++i) {
        if (!finite(well.stations[i])) __builtin_trap();
        if (i > 0 && !(well.stations[i].md > well.stations[i - 1].md)) __builtin_trap();
      }
      const double middle = (well.topMd() + well.bottomMd()) / 2;
      if (!finite(well.at(middle))) __builtin_trap();
    }
  } catch (const borehole::InputError&) {
  }
  return 0;
}
