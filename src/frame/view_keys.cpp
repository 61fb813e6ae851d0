#include "frame/view_keys.h"

#include <cmath>

namespace borehole {

Location nodeSpacing(const GridLattice& grid) {
  auto along = [&grid](int32_t count, double first, double last, double pixel) {
    if (count > 1) return (last - first) / (count - 1);
    return grid.registration == Registration::pixel ? pixel : 0.0;
  };
  Location spacing{along(grid.ncols, grid.xMin, grid.xMax, grid.pixelWidth),
                   along(grid.nrows, grid.yMin, grid.yMax, grid.pixelHeight)};
  // checkLattice refuses a single node, so one of the two is not 0.
  if (spacing.x == 0) spacing.x = spacing.y;
  if (spacing.y == 0) spacing.y = spacing.x;
  return spacing;
}

namespace {

// The frame refuses a scale of 0 or infinity: the last one short of it stays.
View scaledBy(View view, double factor) {
  const double scale = view.verticalScale * factor;
  if (scale != 0 && std::isfinite(scale)) view.verticalScale = scale;
  return view;
}

}  // namespace

View viewAfter(const View& view, ViewKey key, const GridLattice& grid, int nodes) {
  View next = view;
  const Location spacing = nodeSpacing(grid);
  // The map's north is up in the map window whatever way the grid is turned:
  // a key moves along the map's own X and Y.
  const double east = std::fabs(spacing.x) * nodes, north = std::fabs(spacing.y) * nodes;
  switch (key) {
    case ViewKey::left: next.at.x -= east; break;
    case ViewKey::right: next.at.x += east; break;
    case ViewKey::down: next.at.y -= north; break;
    case ViewKey::up: next.at.y += north; break;
    case ViewKey::pageUp: return scaledBy(view, 0.5);
    case ViewKey::pageDown: return scaledBy(view, 2);
  }
  return next;
}

}  // namespace borehole
