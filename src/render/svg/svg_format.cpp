#include "render/svg/svg_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/text_format.h"

namespace borehole {
namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 when none starts
// there (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t utf8Length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) {
    return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
  };
  const unsigned c = byte(i);
  if (c < 0x80) return 1;
  auto continuation = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return continuation(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned c1 = byte(i + 1);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return 0;
    return continuation(i + 1) && continuation(i + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned c1 = byte(i + 1);
    if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return 0;
    return continuation(i + 1) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
  }
  return 0;
}

std::string colourOf(const Colour& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colourByte(c.red),
                colourByte(c.green), colourByte(c.blue));
  return text;
}

bool startsInside(const Label& label) {
  return label.x >= -1.0f && label.x <= 1.0f && label.y >= -1.0f && label.y <= 1.0f;
}

}  // namespace

double panelX(float x, int width) { return (static_cast<double>(x) + 1.0) / 2.0 * width; }
double panelY(float y, int height) { return (1.0 - static_cast<double>(y)) / 2.0 * height; }

int colourByte(float intensity) {
  const float clamped = std::clamp(intensity, 0.0f, 1.0f);
  return static_cast<int>(std::lround(static_cast<double>(clamped) * 255.0));
}

std::string xmlText(const std::string& text) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8Length(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    if (n == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
      out += kReplacement;
      i += n == 0 ? 1 : n;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.append(text, i, n);
    }
    i += n;
  }
  return out;
}

void writeSvgBegin(std::ostream& out, std::size_t count, int width, int height) {
  const std::size_t panels = std::max<std::size_t>(count, 1);
  const std::size_t total = panels * static_cast<std::size_t>(width);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << total
      << "\" height=\"" << height << "\" viewBox=\"0 0 " << total << ' ' << height << "\">\n";
}

void writeSvgPanel(std::ostream& out, const SliceTable& table, const LocationColumn& column,
                   std::size_t index, int width, int height, std::string_view title) {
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
  if (column.inside()) {
    const Frame frame = layoutFrame(table, column.zValues());
    for (const Band& band : frame.bands) {
      const double x0 = panelX(band.left, width), x1 = panelX(band.right, width);
      const double y0 = panelY(band.top, height), y1 = panelY(band.bottom, height);
      out << "<rect x=\"" << shortest(x0) << "\" y=\"" << shortest(std::min(y0, y1))
          << "\" width=\"" << shortest(x1 - x0) << "\" height=\"" << shortest(std::fabs(y1 - y0))
          << "\" fill=\"" << colourOf(band.colour) << "\" shape-rendering=\"crispEdges\"/>\n";
    }
    for (const auto* labels : {&frame.valueLabels, &frame.thicknessLabels}) {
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

void writeSvg(std::ostream& out, const SliceTable& table,
              const std::vector<LocationColumn>& columns, int width, int height) {
  writeSvgBegin(out, columns.size(), width, height);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    writeSvgPanel(out, table, columns[i], i, width, height, {});
  }
  writeSvgEnd(out);
}

}  // namespace borehole
