#include "frame/section_frame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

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

// The room between the value ticks' numbers and the picture's left edge
// that the upright value caption takes, with a gap each side.
constexpr double kCaptionRoom = 24;
constexpr double kTickGap = 6;  // between a value tick's number and the plot

// The widest of the value ticks' numbers.
double widestTick(const std::vector<Tick>& ticks) {
  double widest = 0;
  for (const Tick& t : ticks) widest = std::max(widest, textWidth(t.label.text));
  return widest;
}

std::string withUnits(std::string caption, const std::string& units, const char* open) {
  if (!units.empty()) caption += open + units + ")";
  return caption;
}

// The value ticks, placed once the plot's left edge is known.
std::vector<Tick> valueTicksOf(const SectionFrame& frame,
                               const std::function<double(double)>& yOf) {
  const PlotArea& p = frame.plot;
  return ticksAlong(frame.valueLow, frame.valueHigh, (p.bottom - p.top) / 50, yOf);
}

// Widens the left margin where the value ticks' numbers and the caption
// need more than it has, but for numbers of a size no axis is read by (of
// values near the largest double), which would take the plot's room.
void makeRoomForValues(SectionFrame& frame, const std::vector<Tick>& valueTicks) {
  const double needed = kTickGap + widestTick(valueTicks) + kCaptionRoom;
  if (needed <= 0.25 * frame.width) frame.plot.left = std::max(frame.plot.left, needed);
}

void placeAxes(SectionFrame& frame, std::vector<Tick> valueTicks,
               const std::function<double(double)>& xOf, const SectionWords& words) {
  const PlotArea& p = frame.plot;
  const double below = (frame.height - p.bottom);
  frame.distanceTicks = ticksAlong(0, frame.length, (p.right - p.left) / 90, xOf);
  for (Tick& t : frame.distanceTicks)
    t.label = {t.position, p.bottom + 0.32 * below, t.label.text, Anchor::middle};
  for (Tick& t : valueTicks)
    t.label = {p.left - kTickGap, t.position + 4, t.label.text, Anchor::end};
  frame.valueTicks = std::move(valueTicks);
  frame.distanceCaption = {(p.left + p.right) / 2, p.bottom + 0.75 * below,
                           withUnits("distance along the line", words.units, " ("),
                           Anchor::middle};
  // Upright, its baseline clear of the widest number, its top clear of the
  // picture's edge.
  const std::string caption = frame.sense == ValueSense::depth
                                  ? withUnits("depth (TVDSS", words.units, ", ") +
                                        (words.units.empty() ? ")" : "")
                                  : withUnits("elevation", words.units, " (");
  const double x = p.left - kTickGap - widestTick(frame.valueTicks) - 8;
  frame.valueCaption = {std::max(x, 14.0), (p.top + p.bottom) / 2, caption, Anchor::middle,
                        true};
  frame.exaggeration = {4, p.bottom + 0.75 * below,
                        "vertical exaggeration " + significant(verticalExaggeration(frame)) + ":1",
                        Anchor::start};
  // On a narrow picture the caption moves right, clear of the exaggeration.
  const double clear = textBox(frame.exaggeration).right + 8;
  if (textBox(frame.distanceCaption).left < clear) {
    frame.distanceCaption.x = clear;
    frame.distanceCaption.anchor = Anchor::start;
  }
}

void placeLegend(SectionFrame& frame, const Project& project) {
  const double size = 12, x = frame.plot.right + 16;
  for (std::size_t k = 0; k < project.slices.size(); ++k) {
    const double y = frame.plot.top + 20.0 * static_cast<double>(k);
    const SectionText name{x + size + 6, y + size - 1, project.slices[k].name, Anchor::start};
    frame.legend.push_back({colourOf(project, k), x, y, size, name});
  }
}

// Every text placed so far, the legend's swatches and the plot's frame kept
// free of the labels to come.
void blockWhatIsPlaced(SectionFrame& frame) {
  LabelLayout& labels = frame.labels;
  for (const SectionText* t :
       {&frame.title, &frame.exaggeration, &frame.distanceCaption, &frame.valueCaption}) {
    labels.block(*t);
  }
  for (const auto* ticks : {&frame.distanceTicks, &frame.valueTicks}) {
    for (const Tick& t : *ticks) labels.block(t.label);
  }
  for (const LegendEntry& e : frame.legend) {
    labels.block(Box{e.x - 1, e.y - 1, e.x + e.size + 1, e.y + e.size + 1});
    labels.block(e.label);
  }
  const PlotArea& p = frame.plot;
  labels.block(Box{p.left - 1, p.top - 1, p.right + 1, p.top + 1});
  labels.block(Box{p.left - 1, p.bottom - 1, p.right + 1, p.bottom + 1});
  labels.block(Box{p.left - 1, p.top - 1, p.left + 1, p.bottom + 1});
  labels.block(Box{p.right - 1, p.top - 1, p.right + 1, p.bottom + 1});
}

// A mark's words above the plot, or the nearest free place up or down;
// none where there is none.
std::optional<SectionText> placeAbove(SectionFrame& frame, double x, const std::string& text,
                                      Anchor anchor) {
  const Box room{0, 0, static_cast<double>(frame.width), frame.plot.bottom};
  return frame.labels.place({x, frame.plot.top - 6, text, anchor}, x, kLabelStep, room);
}

void placeVertices(SectionFrame& frame, const Polyline& line,
                   const std::function<double(double)>& xOf, int decimals) {
  const std::size_t last = line.vertices.size() - 1;
  for (std::size_t j = 0; j <= last; ++j) {
    const Anchor anchor = j == 0 ? Anchor::start : j == last ? Anchor::end : Anchor::middle;
    const double x = xOf(line.distances[j]);
    const auto label = placeAbove(frame, x, pointText(line.vertices[j], decimals), anchor);
    frame.vertices.push_back({x, label.value_or(SectionText{x, frame.plot.top - 6, "", anchor})});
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
                           int height, ValueSense sense, const SectionWords& words) {
  SectionFrame frame;
  frame.sense = sense;
  frame.width = width;
  frame.height = height;
  frame.plot = plotAreaOf(width, height);
  frame.length = line.distances.back();
  const std::size_t n = project.slices.size();
  const Stretches stretches = stretchesOf(n, readings);
  fitAxisToValues(frame, stretches, readings);

  const PlotArea& p = frame.plot;
  const auto xOf = [&](double d) { return distanceX(frame, d); };
  // The axis holds every value drawn but one beyond its limits (infinity),
  // which is held a plot's height beyond the plot.
  const auto yOf = [&](double v) {
    const double h = p.bottom - p.top;
    return std::clamp(valueY(frame, v), p.top - h, p.bottom + h);
  };
  std::vector<Tick> valueTicks = valueTicksOf(frame, yOf);
  makeRoomForValues(frame, valueTicks);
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

  placeAxes(frame, std::move(valueTicks), xOf, words);
  placeLegend(frame, project);
  const std::string title = project.path + ": section from " +
                            pointText(line.vertices.front(), words.coordinateDecimals) + " to " +
                            pointText(line.vertices.back(), words.coordinateDecimals);
  frame.title = {p.left, 0.4 * p.top, title, Anchor::start};
  blockWhatIsPlaced(frame);
  if (words.vertices) placeVertices(frame, line, xOf, words.coordinateDecimals);
  return frame;
}

void markWells(SectionFrame& frame, const std::vector<PassingWell>& wells) {
  for (const PassingWell& well : wells) {
    if (!(well.distance >= 0 && well.distance <= frame.length)) continue;
    const double x = distanceX(frame, well.distance);
    const auto label = placeAbove(frame, x, well.name, Anchor::middle);
    frame.wells.push_back(
        {x, label.value_or(SectionText{x, frame.plot.top - 6, "", Anchor::middle})});
  }
}

}  // namespace borehole
