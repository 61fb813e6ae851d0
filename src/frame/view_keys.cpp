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

View viewAfter(const View& view, ViewKey key, const GridLattice& grid) {
  View next = view;
  const Location spacing = nodeSpacing(grid);
  double du = 0, dv = 0;
  switch (key) {
    case ViewKey::left: du = -spacing.x; break;
    case ViewKey::right: du = spacing.x; break;
    case ViewKey::down: dv = -spacing.y; break;
    case ViewKey::up: dv = spacing.y; break;
    case ViewKey::pageUp: return scaledBy(view, 0.5);
    case ViewKey::pageDown: return scaledBy(view, 2);
  }
  if (!grid.axes) {
    next.at = {view.at.x + du, view.at.y + dv};
    return next;
  }
  // The axes take a map step to a grid step; the inverse matrix takes this
  // grid step back to the map.
  const GridAxes& a = *grid.axes;
  const double det = a.uFromX * a.vFromY - a.uFromY * a.vFromX;
  next.at = {view.at.x + (a.vFromY * du - a.uFromY * dv) / det,
             view.at.y + (a.uFromX * dv - a.vFromX * du) / det};
  return next;
}

}  // namespace borehole
