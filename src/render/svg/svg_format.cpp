/*
 * Writes the column picture as SVG. writeSvg first works out one datum and scale shared by all
 * columns with sharedHang. It then opens a document wide enough for every panel, writes each
 * location's panel through writeSvgPanel, and closes the document. Callers that stream must call
 * writeSvgBegin, then writeSvgPanel once per index, then writeSvgEnd, because the opening and
 * closing tags are written separately. Each panel is a group shifted right by index times width,
 * laid out by layoutPanel and drawn as background, bands, labels and heading, all clipped to the
 * panel.
 */
#include "render/svg/svg_format.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/text_format.h"
#include "frame/column_panel.h"
#include "model/column/slice_reading.h"
#include "render/svg/svg_common.h"

namespace borehole {
namespace {

// A text of the panel; one cut to the panel's width holds its whole in a
// title.
void writePanelText(std::ostream& out, const PanelText& t) {
  out << "<text x=\"" << shortest(t.x) << "\" y=\"" << shortest(t.y)
      << "\" font-family=\"monospace\" font-size=\"15\" fill=\"#ffffff\""
         " xml:space=\"preserve\">";
  // full is empty when the text was not cut, so no title is written then.
  if (!t.full.empty()) out << "<title>" << xmlText(t.full) << "</title>";
  out << xmlText(t.text) << "</text>\n";
}

}  // namespace

// Maps -1 to 0 and 1 to width; e.g. x = 0 with width 400 gives 200. panelY flips the axis: y = 1
// gives 0 at the top and y = -1 gives height.
double panelX(float x, int width) { return (static_cast<double>(x) + 1.0) / 2.0 * width; }
double panelY(float y, int height) { return (1.0 - static_cast<double>(y)) / 2.0 * height; }

std::optional<PanelHang> sharedHang(const Project& project,
                                    const std::vector<LocationColumn>& columns, ValueSense sense) {
  // Opposite infinities let the first finite reading set both bounds; with no reading, top stays
  // below bottom.
  double top = -INFINITY, bottom = INFINITY;
  for (const LocationColumn& column : columns) {
    if (isOutside(column)) continue;
    for (const SliceReading& r : readingsOf(column, sense)) {
      if (!r.value || !std::isfinite(*r.value)) continue;
      // Depths grow downward, so they are negated to heights; top ends as the highest height and
      // bottom as the lowest.
      const double height = sense == ValueSense::depth ? -*r.value : *r.value;
      top = std::max(top, height);
      bottom = std::min(bottom, height);
    }
  }
  // False when no column gave a finite value, so there is no shared hang.
  if (!(top >= bottom)) return std::nullopt;
  const double s = project.verticalScale;
  // The scale that fits the whole span into 1.8 drawing units; e.g. heights 100 down to -80 span
  // 180, fitting is 100, and a project scale of 50 becomes 100 with its sign kept.
  const double fitting = (top - bottom) / 1.8;
  return PanelHang{top, std::fabs(s) >= fitting ? s : std::copysign(fitting, s)};
}

void writeSvgBegin(std::ostream& out, std::size_t count, int width, int height) {
  // A document for zero panels is still one panel wide, so its width is never 0.
  const std::size_t panels = std::max<std::size_t>(count, 1);
  const std::size_t total = panels * static_cast<std::size_t>(width);
  writeSvgOpening(out, total, static_cast<std::size_t>(height));
}

void writeSvgPanel(std::ostream& out, const Project& project, const LocationColumn& column,
                   std::size_t index, int width, int height, std::string_view title,
                   ValueSense sense, const PanelLayout& layout) {
  const std::string heading =
      title.empty() ? roundedText(column.at.x, layout.coordinateDecimals) + ", " +
                          roundedText(column.at.y, layout.coordinateDecimals)
                    : std::string(title);
  // Laid out first, so that a column that cannot be drawn leaves no half
  // panel.
  const std::vector<SliceReading> readings = readingsOf(column, sense);
  // ownTop is used only when the layout has no shared hang; a column with no value then hangs from
  // 0.
  const std::optional<double> ownTop = panelTop(readings, sense);
  const PanelHang hang =
      layout.shared.value_or(PanelHang{ownTop.value_or(0), project.verticalScale});
  // A column outside the grid is laid out with no readings, leaving only background and heading.
  const ColumnPanel panel =
      layoutPanel(project, isOutside(column) ? std::vector<SliceReading>{} : readings, sense,
                  hang.top, hang.scale, width, height, heading);
  const std::string w = std::to_string(width), h = std::to_string(height);
  const std::string id = "panel" + std::to_string(index);
  // Distinct indexes give distinct ids, so each panel's clip path has its own name within the
  // document.
  out << "<g id=\"" << id << "\" transform=\"translate(" << index * static_cast<std::size_t>(width)
      << " 0)\">\n"
      << "<title>" << (title.empty() ? "" : xmlText(std::string(title)) + ", ") << "X "
      << shortest(column.at.x) << ", Y " << shortest(column.at.y) << "</title>\n"
      << "<clipPath id=\"" << id << "-clip\"><rect x=\"0\" y=\"0\" width=\"" << w
      << "\" height=\"" << h << "\"/></clipPath>\n"
      << "<g clip-path=\"url(#" << id << "-clip)\">\n"
      << "<rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h
      << "\" fill=\"#000000\"/>\n";
  for (const PanelBand& band : panel.bands) {
    out << "<rect x=\"" << shortest(band.left) << "\" y=\"" << shortest(band.top)
        << "\" width=\"" << shortest(band.right - band.left) << "\" height=\""
        << shortest(band.bottom - band.top) << "\" fill=\"" << hexColour(band.colour)
        << "\" shape-rendering=\"crispEdges\"/>\n";
  }
  // Value labels come before thickness labels, so later text paints over earlier text where they
  // overlap.
  for (const auto* labels : {&panel.valueLabels, &panel.thicknessLabels}) {
    for (const PanelText& label : *labels) writePanelText(out, label);
  }
  // The heading is written last, in its own group, so it lies above bands and labels.
  out << "<g class=\"heading\">";
  writePanelText(out, panel.heading);
  out << "</g>\n</g>\n</g>\n";
}

void writeSvgEnd(std::ostream& out) { out << "</svg>\n"; }

void writeSvg(std::ostream& out, const Project& project,
              const std::vector<LocationColumn>& columns, int width, int height,
              ValueSense sense) {
  // Computed over all columns before any panel is written, so each panel uses the same datum and
  // scale, or its own top when none is found.
  PanelLayout layout;
  layout.shared = sharedHang(project, columns, sense);
  writeSvgBegin(out, columns.size(), width, height);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    writeSvgPanel(out, project, columns[i], i, width, height, {}, sense, layout);
  }
  writeSvgEnd(out);
}

}  // namespace borehole
