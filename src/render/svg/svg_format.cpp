#include "render/svg/svg_format.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/text_format.h"
#include "render/svg/svg_common.h"

namespace borehole {
namespace {

bool startsInside(const Label& label) {
  return label.x >= -1.0f && label.x <= 1.0f && label.y >= -1.0f && label.y <= 1.0f;
}

}  // namespace

double panelX(float x, int width) { return (static_cast<double>(x) + 1.0) / 2.0 * width; }
double panelY(float y, int height) { return (1.0 - static_cast<double>(y)) / 2.0 * height; }

void writeSvgBegin(std::ostream& out, std::size_t count, int width, int height) {
  const std::size_t panels = std::max<std::size_t>(count, 1);
  const std::size_t total = panels * static_cast<std::size_t>(width);
  writeSvgOpening(out, total, static_cast<std::size_t>(height));
}

void writeSvgPanel(std::ostream& out, const Project& project, const LocationColumn& column,
                   std::size_t index, int width, int height, std::string_view title,
                   ValueSense sense) {
  // Laid out first, so that a column the frame refuses leaves no half panel.
  const std::optional<Frame> frame =
      isOutside(column)
          ? std::nullopt
          : std::optional<Frame>(layoutFrame(project, column.at, column.zValues(), sense));
  const std::string w = std::to_string(width), h = std::to_string(height);
  const std::string id = "panel" + std::to_string(index);
  out << "<g id=\"" << id << "\" transform=\"translate(" << index * static_cast<std::size_t>(width)
      << " 0)\">\n"
      << "<title>" << (title.empty() ? "" : xmlText(std::string(title)) + ", ") << "X "
      << shortest(column.at.x) << ", Y " << shortest(column.at.y) << "</title>\n"
      << "<clipPath id=\"" << id << "-clip\"><rect x=\"0\" y=\"0\" width=\"" << w
      << "\" height=\"" << h << "\"/></clipPath>\n"
      << "<g clip-path=\"url(#" << id << "-clip)\">\n"
      << "<rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h
      << "\" fill=\"#000000\"/>\n";
  if (frame) {
    for (const Band& band : frame->bands) {
      const double x0 = panelX(band.left, width), x1 = panelX(band.right, width);
      const double y0 = panelY(band.top, height), y1 = panelY(band.bottom, height);
      out << "<rect x=\"" << shortest(x0) << "\" y=\"" << shortest(std::min(y0, y1))
          << "\" width=\"" << shortest(x1 - x0) << "\" height=\"" << shortest(std::fabs(y1 - y0))
          << "\" fill=\"" << hexColour(band.colour) << "\" shape-rendering=\"crispEdges\"/>\n";
    }
    for (const auto* labels : {&frame->valueLabels, &frame->thicknessLabels}) {
      for (const Label& label : *labels) {
        if (!startsInside(label)) continue;
        out << "<text x=\"" << shortest(panelX(label.x, width)) << "\" y=\""
            << shortest(panelY(label.y, height))
            << "\" font-family=\"monospace\" font-size=\"15\" fill=\"#ffffff\""
               " xml:space=\"preserve\">"
            << xmlText(label.text) << "</text>\n";
      }
    }
  }
  out << "</g>\n</g>\n";
}

void writeSvgEnd(std::ostream& out) { out << "</svg>\n"; }

void writeSvg(std::ostream& out, const Project& project,
              const std::vector<LocationColumn>& columns, int width, int height,
              ValueSense sense) {
  writeSvgBegin(out, columns.size(), width, height);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    writeSvgPanel(out, project, columns[i], i, width, height, {}, sense);
  }
  writeSvgEnd(out);
}

}  // namespace borehole
