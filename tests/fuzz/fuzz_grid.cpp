// libFuzzer target: the grid file's parse on any bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/get_grid.h"
#include "core/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  borehole::getGRID grid;
  grid.setFile("fuzz.grd");
  grid.setText(reinterpret_cast<const char*>(data), size);
  try {
    grid.analyze_file_content();
    const int n = grid.getNumberPoints();
    if (n != grid.getNumberCols() * grid.getNumberRows()) __builtin_trap();
    // A grid that parses has a value for every node; read them all.
    std::vector<double> x(static_cast<size_t>(n)), y(x.size()), z(x.size());
    grid.getPoints(x.data(), y.data(), z.data());
    for (int k = 0; k < n; ++k) {
      if (!(z[static_cast<size_t>(k)] == grid.getValue(k)) && !std::isnan(z[static_cast<size_t>(k)])) __builtin_trap();
    }
  } catch (const borehole::InputError&) {
  }
  return 0;
}
