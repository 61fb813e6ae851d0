#include "model/wells/trace_cells.h"

#include <algorithm>
#include <cmath>

#include "model/column/cell_rule.h"

namespace borehole {
namespace {

// Lines of one axis at base + k * step, k in first ... last.
struct Lines {
  double base = 0, step = 0;
  double first = 0, last = 0;
};

// The lines of one axis on which a reading may change: cell or pixel edges,
// and for bilinear the node lines too. Lines the rules do not change at
// only cut the path more finely; their pieces are joined again.
std::vector<Lines> linesOf(double vMin, double vMax, int count, double otherMin,
                           double otherMax, int otherCount, Registration registration,
                           double pixel, Method method) {
  std::vector<Lines> lines;
  auto add = [&](double base, double step, double first, double last) {
    if (std::isfinite(base) && std::isfinite(step) && step != 0) {
      lines.push_back({base, step, first, last});
    }
  };
  if (registration == Registration::pixel) {
    add(vMin - pixel / 2, pixel, 0, count);
  } else {
    // The cell rule's cells (model/cell_rule.h): an axis of one node at a
    // single value borrows the other axis's cell size.
    const double size = vMin == vMax && count == 1
                            ? std::fabs(otherMax - otherMin) / otherCount
                            : (vMax - vMin) / count;
    add(vMin, size, -1, count);
  }
  if (method == Method::bilinear && count >= 2) {
    add(vMin, (vMax - vMin) / (count - 1), 0, count - 1);
  }
  return lines;
}

// The lines of lines strictly between coordinates p and q.
void linesBetween(const Lines& lines, double p, double q, std::vector<double>& out) {
  // Neither equal nor NaN; std::min and std::max, unlike fmin and fmax,
  // are inline, and with no NaN they agree.
  if (!(p < q || q < p)) return;
  const double low = std::min(p, q), high = std::max(p, q);
  const double kp = (p - lines.base) / lines.step, kq = (q - lines.base) / lines.step;
  // One line more each side, for rounding; never beyond the axis's lines.
  const double from = std::max(std::floor(std::min(kp, kq)) - 1, lines.first);
  const double to = std::min(std::ceil(std::max(kp, kq)) + 1, lines.last);
  if (!(from <= to)) return;  // NaN too
  for (double k = from; k <= to; ++k) {
    const double c = lines.base + k * lines.step;
    if (c > low && c < high) out.push_back(c);
  }
}

struct Reading {
  bool onGrid = false;
  Cell cell;
  std::array<int32_t, 4> nodes{};
};

Reading readingAt(Location at, const GridLattice& lattice, Method method) {
  Reading r;
  const auto cell = findCell(at, lattice);
  if (!cell) return r;
  if (method == Method::bilinear) {
    if (!withinNodes(at, lattice)) return r;
    const Corners corners = findCorners(at, lattice);
    for (std::size_t k = 0; k < 4; ++k) r.nodes[k] = corners.nodes[k];
  } else {
    r.nodes.fill(cell->nodeIndex);
  }
  r.onGrid = true;
  r.cell = *cell;
  return r;
}

bool sameReading(const TracedSpan& span, const Reading& r) {
  if (span.onGrid != r.onGrid) return false;
  return !r.onGrid || span.nodes == r.nodes;
}

}  // namespace

CellTrace traceCells(const WellPath& path, const GridLattice& lattice, Method method,
                     const ToLattice& toLattice) {
  CellTrace trace;
  trace.lattice = lattice;
  trace.method = method;
  const LatticePath along(path, toLattice);
  // A span a segment at least: room for two, so that a long well's spans
  // are rarely moved as they grow.
  trace.spans.reserve(2 * along.segmentCount());
  const GridLattice& g = lattice;
  const std::vector<Lines> xLines = linesOf(g.xMin, g.xMax, g.ncols, g.yMin, g.yMax, g.nrows,
                                            g.registration, g.pixelWidth, method);
  const std::vector<Lines> yLines = linesOf(g.yMin, g.yMax, g.nrows, g.xMin, g.xMax, g.ncols,
                                            g.registration, g.pixelHeight, method);
  // Kept from segment to segment, so that a long well allocates little.
  std::vector<double> ends, cuts, crossed;
  for (std::size_t s = 0; s < along.segmentCount(); ++s) {
    const bool straight = along.straight(s);
    // Pieces over which the lattice X and Y each run one way.
    ends.assign(1, along.topMd(s));
    if (!straight) {
      for (const double md : along.turnsOfPlace(s)) ends.push_back(md);
    }
    ends.push_back(along.bottomMd(s));
    cuts = ends;
    for (std::size_t p = 0; p + 1 < ends.size(); ++p) {
      const double a = ends[p], b = ends[p + 1];
      const Location pa = along.point(s, a).at, pb = along.point(s, b).at;
      auto cutAt = [&](const std::vector<Lines>& families, bool xAxis) {
        const double va = xAxis ? pa.x : pa.y, vb = xAxis ? pb.x : pb.y;
        crossed.clear();
        for (const Lines& lines : families) linesBetween(lines, va, vb, crossed);
        for (const double c : crossed) {
          if (straight) {
            cuts.push_back(a + (c - va) / (vb - va) * (b - a));
            continue;
          }
          auto offset = [&](double md) {
            const Location at = along.point(s, md).at;
            return (xAxis ? at.x : at.y) - c;
          };
          cuts.push_back(crossingMd(offset, a, b, va - c, vb - c));
        }
      };
      cutAt(xLines, true);
      cutAt(yLines, false);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      const double from = cuts[k], to = cuts[k + 1];
      if (!(from < to)) continue;
      const Reading r = readingAt(along.point(s, from + (to - from) / 2).at, lattice, method);
      if (!trace.spans.empty() && trace.spans.back().segment == s &&
          sameReading(trace.spans.back(), r)) {
        trace.spans.back().toMd = to;
        continue;
      }
      TracedSpan span;
      span.segment = s;
      span.fromMd = from;
      span.toMd = to;
      span.onGrid = r.onGrid;
      span.cell = r.cell;
      span.nodes = r.nodes;
      trace.spans.push_back(span);
    }
  }
  return trace;
}

void addTracedNodes(const CellTrace& trace, std::vector<int32_t>& nodes) {
  const std::size_t before = nodes.size();
  for (const TracedSpan& span : trace.spans) {
    if (!span.onGrid) continue;
    nodes.insert(nodes.end(), span.nodes.begin(), span.nodes.end());
  }
  std::sort(nodes.begin() + static_cast<std::ptrdiff_t>(before), nodes.end());
  std::inplace_merge(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(before),
                     nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

}  // namespace borehole
