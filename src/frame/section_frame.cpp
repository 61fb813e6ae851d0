#include "frame/section_frame.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/text_format.h"
#include "frame/value_axis.h"

namespace borehole {
namespace {

// Samples first...last (both included) where the surfaces a shape needs
// all have values.
struct Run {
  std::size_t first, last;
};

std::vector<Run> runsWhere(std::size_t count, const std::function<bool(std::size_t)>& has) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < count;) {
    if (!has(i)) {
      ++i;
      continue;
    }
    std::size_t last = i;
    while (last + 1 < count && has(last + 1)) ++last;
    if (last > i) runs.push_back({i, last});
    i = last + 1;
  }
  return runs;
}

// The picture's layout: margins that leave room for the labels, each at
// most a share of the picture so that a small one still has a plot.
PlotArea plotAreaOf(int width, int height) {
  const double w = width, h = height;
  return {std::min(72.0, 0.15 * w), std::min(52.0, 0.2 * h), w - std::min(180.0, 0.25 * w),
          h - std::min(56.0, 0.2 * h)};
}

// The ticks of an axis from low to high, placed by map (pixels by value).
template <class Map>
std::vector<Tick> ticksAlong(double low, double high, double maxTicks, Map map) {
  const AxisTicks axis = ticksOver(low, high, maxTicks);
  std::vector<Tick> ticks;
  for (const double value : axis.values) {
    ticks.push_back({map(value), {0, 0, tickText(value, axis.step), Anchor::middle}});
  }
  return ticks;
}

Colour colourOf(const Project& project, std::size_t k) {
  const std::array<float, 3> c = colourOf(project.slices[k]);
  return {c[0], c[1], c[2]};
}

// The runs of every band (slices k and k+1) and of the last surface.
struct Stretches {
  std::vector<std::vector<Run>> bands;
  std::vector<Run> last;
};

Stretches stretchesOf(std::size_t n, const std::vector<std::vector<SliceReading>>& readings) {
  auto has = [&](std::size_t i, std::size_t k) { return readings[i][k].value.has_value(); };
  Stretches s;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    s.bands.push_back(
        runsWhere(readings.size(), [&](std::size_t i) { return has(i, k) && has(i, k + 1); }));
  }
  if (n > 0) s.last = runsWhere(readings.size(), [&](std::size_t i) { return has(i, n - 1); });
  return s;
}

// The value axis: the values the stretches draw, with a margin.
void fitAxisToValues(SectionFrame& frame, const Stretches& s,
                     const std::vector<std::vector<SliceReading>>& readings) {
  double low = INFINITY, high = -INFINITY;
  auto take = [&](const Run& run, std::size_t k) {
    for (std::size_t i = run.first; i <= run.last; ++i) {
      low = std::min(low, *readings[i][k].value);
      high = std::max(high, *readings[i][k].value);
    }
  };
  for (std::size_t k = 0; k < s.bands.size(); ++k) {
    for (const Run& run : s.bands[k]) {
      take(run, k);
      take(run, k + 1);
    }
  }
  for (const Run& run : s.last) take(run, s.bands.size());
  const AxisRange axis = fitValueAxis(low, high);
  frame.valueLow = axis.low;
  frame.valueHigh = axis.high;
}

void placeAxes(SectionFrame& frame, const std::function<double(double)>& xOf,
               const std::function<double(double)>& yOf) {
  const PlotArea& p = frame.plot;
  const double below = (frame.height - p.bottom);
  frame.distanceTicks = ticksAlong(0, frame.length, (p.right - p.left) / 90, xOf);
  for (Tick& t : frame.distanceTicks)
    t.label = {t.position, p.bottom + 0.32 * below, t.label.text, Anchor::middle};
  frame.valueTicks = ticksAlong(frame.valueLow, frame.valueHigh, (p.bottom - p.top) / 50, yOf);
  for (Tick& t : frame.valueTicks)
    t.label = {p.left - 6, t.position + 4, t.label.text, Anchor::end};
  frame.distanceCaption = {(p.left + p.right) / 2, p.bottom + 0.75 * below,
                           "distance along the line", Anchor::middle};
  frame.valueCaption = {4, p.top - 6, "value", Anchor::start};
  frame.exaggeration = {4, p.bottom + 0.75 * below,
                        "vertical exaggeration " + significant(verticalExaggeration(frame)) + ":1",
                        Anchor::start};
}

void placeLegend(SectionFrame& frame, const Project& project) {
  const double size = 12, x = frame.plot.right + 16;
  for (std::size_t k = 0; k < project.slices.size(); ++k) {
    const double y = frame.plot.top + 20.0 * static_cast<double>(k);
    const SectionText name{x + size + 6, y + size - 1, project.slices[k].name, Anchor::start};
    frame.legend.push_back({colourOf(project, k), x, y, size, name});
  }
}

void placeVertices(SectionFrame& frame, const Polyline& line,
                   const std::function<double(double)>& xOf) {
  const std::size_t last = line.vertices.size() - 1;
  for (std::size_t j = 0; j <= last; ++j) {
    const Anchor anchor = j == 0 ? Anchor::start : j == last ? Anchor::end : Anchor::middle;
    const double x = xOf(line.distances[j]);
    frame.vertices.push_back({x, {x, frame.plot.top - 6, pointText(line.vertices[j]), anchor}});
  }
}

}  // namespace

double distanceX(const SectionFrame& frame, double distance) {
  const PlotArea& p = frame.plot;
  return p.left + distance / frame.length * (p.right - p.left);
}

double valueY(const SectionFrame& frame, double value) {
  const PlotArea& p = frame.plot;
  const double fromTop =
      frame.sense == ValueSense::depth ? value - frame.valueLow : frame.valueHigh - value;
  return p.top + fromTop / (frame.valueHigh - frame.valueLow) * (p.bottom - p.top);
}

double verticalExaggeration(const SectionFrame& frame) {
  const double perValue = (frame.plot.bottom - frame.plot.top) / (frame.valueHigh - frame.valueLow);
  const double perDistance = (frame.plot.right - frame.plot.left) / frame.length;
  return perValue / perDistance;
}

SectionFrame layoutSection(const Project& project, const Polyline& line,
                           const std::vector<SectionSample>& samples,
                           const std::vector<std::vector<SliceReading>>& readings, int width,
                           int height, ValueSense sense) {
  SectionFrame frame;
  frame.sense = sense;
  frame.width = width;
  frame.height = height;
  frame.plot = plotAreaOf(width, height);
  frame.length = line.distances.back();
  const std::size_t n = project.slices.size();
  const Stretches stretches = stretchesOf(n, readings);
  fitAxisToValues(frame, stretches, readings);

  const PlotArea p = frame.plot;
  const auto xOf = [&](double d) { return distanceX(frame, d); };
  // The axis holds every value drawn but one beyond its limits (infinity),
  // which is held a plot's height beyond the plot.
  const auto yOf = [&](double v) {
    const double h = p.bottom - p.top;
    return std::clamp(valueY(frame, v), p.top - h, p.bottom + h);
  };
  auto pointAt = [&](std::size_t i, std::size_t k) {
    return Point{xOf(samples[i].distance), yOf(*readings[i][k].value)};
  };
  for (std::size_t k = 0; k < stretches.bands.size(); ++k) {
    for (const Run& run : stretches.bands[k]) {
      SectionBand band{static_cast<int>(k), colourOf(project, k), {}};
      for (std::size_t i = run.first; i <= run.last; ++i) band.outline.push_back(pointAt(i, k));
      for (std::size_t i = run.last + 1; i-- > run.first;)
        band.outline.push_back(pointAt(i, k + 1));
      frame.bands.push_back(std::move(band));
    }
  }
  for (const Run& run : stretches.last) {
    SectionLine surface{static_cast<int>(n - 1), colourOf(project, n - 1), {}};
    for (std::size_t i = run.first; i <= run.last; ++i) surface.points.push_back(pointAt(i, n - 1));
    frame.lastSurface.push_back(std::move(surface));
  }

  placeAxes(frame, xOf, yOf);
  placeVertices(frame, line, xOf);
  placeLegend(frame, project);
  const std::string title = project.path + ": section from " +
                            pointText(line.vertices.front()) + " to " +
                            pointText(line.vertices.back());
  frame.title = {p.left, 0.4 * p.top, title, Anchor::start};
  return frame;
}

}  // namespace borehole
