#include "model/wells/picks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/column/cell_rule.h"

namespace borehole {
namespace {

// The surface over one span of a trace: its nodes' values, or blank.
struct SpanSurface {
  bool known = false;
  std::array<double, 4> values{};
};

SpanSurface surfaceOf(const TracedSpan& span, const NodeValueAt& valueAt) {
  SpanSurface s;
  if (!span.onGrid) return s;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto v = valueAt(span.nodes[k]);
    // A value that is not finite reads as a blank: the surface is not
    // known there.
    if (!v || !std::isfinite(*v)) return s;
    s.values[k] = *v;
  }
  s.known = true;
  return s;
}

// The same through entries into what was read, as nodeValues reads it.
SpanSurface surfaceOf(const std::array<int32_t, 4>& entries, const std::vector<double>& values,
                      const std::vector<uint8_t>& blank) {
  SpanSurface s;
  for (std::size_t k = 0; k < 4; ++k) {
    if (entries[k] < 0) return s;
    const auto i = static_cast<std::size_t>(entries[k]);
    if (blank[i] || !std::isfinite(values[i])) return s;
    s.values[k] = values[i];
  }
  s.known = true;
  return s;
}

// Where a lattice coordinate lies from node `first` of its axis, in node
// steps: as findCorners places it, but not clamped to the pair, so that a
// span's own four nodes give the surface even at its ends.
double fractionFrom(double v, double vMin, double vMax, int count, int first, int second) {
  if (first == second || count < 2) return 0;
  return (v - vMin) / ((vMax - vMin) / (count - 1)) - first;
}

class Surface {
public:
  Surface(const CellTrace& trace, const LatticePath& along, ValueSense vertical)
      : trace_(trace), along_(along), vertical_(vertical) {}

  // The grid's value at md of span, as the grid holds it.
  double value(const TracedSpan& span, const SpanSurface& s, double md) const {
    if (trace_.method == Method::cell) return s.values[0];
    const GridLattice& g = trace_.lattice;
    const Location at = along_.point(span.segment, md).at;
    const int j0 = span.nodes[0] % g.ncols, j1 = span.nodes[1] % g.ncols;
    const int i0 = span.nodes[0] / g.ncols, i1 = span.nodes[2] / g.ncols;
    const double fx = fractionFrom(at.x, g.xMin, g.xMax, g.ncols, j0, j1);
    const double fy = fractionFrom(at.y, g.yMin, g.yMax, g.nrows, i0, i1);
    return bilinear(s.values, fx, fy);
  }

  // How far the path lies above the surface at md of span: positive above,
  // negative below.
  double above(const TracedSpan& span, const SpanSurface& s, double md) const {
    const double v = value(span, s, md);
    const double elevation = along_.point(span.segment, md).elevation;
    return vertical_ == ValueSense::elevation ? elevation - v : elevation + v;
  }

  // The MDs of span at which to look at the side of the path: its ends, and
  // between them enough that between two next ones the path crosses the
  // surface at most once (see findPicks).
  std::vector<double> samples(const TracedSpan& span, const SpanSurface& s) const {
    const double a = span.fromMd, b = span.toMd;
    std::vector<double> mds{a, b};
    if (along_.straight(span.segment)) {
      if (trace_.method == Method::bilinear) {
        // A quadratic in MD: split where it turns.
        const double f0 = above(span, s, a), f1 = above(span, s, b);
        const double fm = above(span, s, a + (b - a) / 2);
        const double curve = 2 * (f0 - 2 * fm + f1), slope = 4 * fm - 3 * f0 - f1;
        if (curve != 0) {
          const double t = -slope / (2 * curve);
          if (t > 0 && t < 1) mds.push_back(a + t * (b - a));
        }
      }
    } else {
      for (const double md : along_.turnsOfElevation(span.segment)) {
        if (md > a && md < b) mds.push_back(md);
      }
      if (trace_.method == Method::bilinear) {
        for (int k = 1; k < 8; ++k) mds.push_back(a + (b - a) * k / 8);
      }
    }
    std::sort(mds.begin(), mds.end());
    mds.erase(std::unique(mds.begin(), mds.end()), mds.end());
    return mds;
  }

private:
  const CellTrace& trace_;
  const LatticePath& along_;
  ValueSense vertical_;
};

// Whether the path lies on one side of the surface over a whole span,
// told from bounds alone: bilinear lies within its four corners, the cell
// rule is one value, and the path's elevation runs one way between its
// turns. Where that leaves the path clear of the surface by more than the
// slack, every sample findPicks would look at has that side, so the span
// needs none of them; the slack is far beyond the rounding of the points
// and of the interpolation (a point a hair beyond its span's nodes reads a
// hair beyond their range), so no answer differs from the samples' own.
class Clearance {
public:
  Clearance(const LatticePath& along, const CellTrace& trace, const ToLattice& toLattice,
            ValueSense vertical)
      : along_(along), path_(along.path()), vertical_(vertical) {
    const GridLattice& g = trace.lattice;
    // The size of the coordinates in play, a NaN kept.
    double scale = std::fabs(g.xMin) + std::fabs(g.xMax) + std::fabs(g.yMin) + std::fabs(g.yMax);
    if (!toLattice.identity) {
      scale += std::fabs(toLattice.xFrom) + std::fabs(toLattice.yFrom) +
               std::fabs(toLattice.uTo) + std::fabs(toLattice.vTo);
    }
    double pathScale = 0;
    bool finite = true;
    for (const Station& station : path_.stations) {
      const double m = std::fabs(station.x) + std::fabs(station.y) + std::fabs(station.md);
      pathScale = std::max(pathScale, m);
      finite = finite && std::isfinite(m);
    }
    scale += finite ? pathScale : std::numeric_limits<double>::quiet_NaN();
    // How far past its nodes, in node steps, a span's computed point may
    // stray: only bilinear reads fractions, and an axis of one node has none.
    double step = std::numeric_limits<double>::infinity();
    if (g.ncols >= 2) step = std::fmin(step, std::fabs((g.xMax - g.xMin) / (g.ncols - 1)));
    if (g.nrows >= 2) step = std::fmin(step, std::fabs((g.yMax - g.yMin) / (g.nrows - 1)));
    fractionSlack_ = trace.method == Method::bilinear && std::isfinite(step)
                         ? 1e-12 * scale / step
                         : 0;
  }

  // +1 when the path lies above the surface all over span, -1 below; 0
  // when the bounds cannot tell.
  int sideOver(const TracedSpan& span, const SpanSurface& s) {
    const auto& v = s.values;
    const double vLo = std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
    const double vHi = std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
    // The whole segment's elevations first; only a straight line's span
    // is worth its own ends when those do not tell.
    if (!hasSegment_ || segment_ != span.segment) elevationOf(span.segment);
    if (const int side = sideOf(vLo, vHi, segmentLo_, segmentHi_)) return side;
    if (path_.arcs) return 0;
    const double a = path_.onSegment(span.segment, span.fromMd).elevation();
    const double b = path_.onSegment(span.segment, span.toMd).elevation();
    return sideOf(vLo, vHi, std::min(a, b), std::max(a, b));
  }

private:
  // The side of a path between elevations eLo and eHi against a surface
  // between vLo and vHi (all finite), beyond the slack; 0 within it.
  int sideOf(double vLo, double vHi, double eLo, double eHi) const {
    if (!std::isfinite(eLo) || !std::isfinite(eHi)) return 0;
    const double slack =
        (1e-9 + 2 * fractionSlack_) * (vHi - vLo) +
        1e-9 * (1 + std::fabs(vLo) + std::fabs(vHi) + std::fabs(eLo) + std::fabs(eHi));
    // Written so that a slack that is not finite tells nothing.
    if (vertical_ == ValueSense::elevation) {
      if (eLo - vHi > slack) return 1;
      if (vLo - eHi > slack) return -1;
    } else {
      if (eLo + vLo > slack) return 1;
      if (-(eHi + vHi) > slack) return -1;
    }
    return 0;
  }

  // The path's lowest and highest elevation over segment, from its
  // stations and, along an arc, the turn between them; kept for the
  // segment's next span.
  void elevationOf(std::size_t segment) {
    const double top = -path_.stations[segment].tvdss;
    const double bottom = -path_.stations[segment + 1].tvdss;
    segmentLo_ = std::min(top, bottom);
    segmentHi_ = std::max(top, bottom);
    if (!std::isfinite(top) || !std::isfinite(bottom)) segmentLo_ = segmentHi_ = top + bottom;
    if (path_.arcs) {
      for (const double md : along_.turnsOfElevation(segment)) {
        const double e = path_.onSegment(segment, md).elevation();
        segmentLo_ = std::min(segmentLo_, e);
        segmentHi_ = std::max(segmentHi_, e);
        if (!std::isfinite(e)) segmentLo_ = e;
      }
    }
    segment_ = segment;
    hasSegment_ = true;
  }

  const LatticePath& along_;
  const WellPath& path_;
  ValueSense vertical_;
  double fractionSlack_ = 0;
  bool hasSegment_ = false;
  std::size_t segment_ = 0;
  double segmentLo_ = 0, segmentHi_ = 0;
};

int signOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

Side sideOf(int sign) { return sign > 0 ? Side::above : sign < 0 ? Side::below : Side::on; }

// findPicks with each span's surface from surfaceAt(k), called once per
// span in order.
template <typename SurfaceAt>
PickResult picksAlong(const WellPath& path, const CellTrace& trace, const ToLattice& toLattice,
                      const SurfaceAt& surfaceAt, ValueSense vertical) {
  PickResult result;
  const LatticePath along(path, toLattice);
  const Surface surface(trace, along, vertical);
  Clearance clearance(along, trace, toLattice, vertical);

  int side = 0;  // the side of the last point off the surface; 0 unknown
  // The first MD of the run of points on the surface since then, if any.
  struct Zero {
    double md = 0;
    std::size_t span = 0;
  };
  std::optional<Zero> zero;
  struct Sample {
    double md = 0, above = 0;
    std::size_t span = 0;
  };
  // The last point looked at since the top or the last gap (a plain value
  // and a flag rather than an optional, which GCC 12 warns of here).
  Sample last;
  bool hasLast = false;
  bool atTop = true;  // no gap and no point off the surface yet
  bool inGap = false;

  auto addPick = [&](std::size_t k, double md, int from, int to, bool step, std::size_t before) {
    const TracedSpan& span = trace.spans[k];
    Pick p;
    p.md = md;
    p.segment = span.segment;
    p.passing = from > 0 || to < 0 ? Passing::down : Passing::up;
    p.step = step;
    p.cell = span.cell;
    if (!step) {
      // The cell that holds the pick; a bilinear span may reach over two.
      const auto cell = findCell(along.point(span.segment, md).at, trace.lattice);
      if (cell) p.cell = *cell;
    }
    // A span's surface is fetched again here rather than kept for every
    // span: picks are few, spans many.
    p.value = surface.value(span, surfaceAt(k), md);
    if (step) p.valueBefore = surface.value(trace.spans[before], surfaceAt(before), md);
    result.picks.push_back(p);
  };
  auto sideNow = [&]() { return zero ? Side::on : side ? sideOf(side) : Side::unknown; };

  for (std::size_t k = 0; k < trace.spans.size(); ++k) {
    const TracedSpan& span = trace.spans[k];
    const SpanSurface s = surfaceAt(k);
    if (span.onGrid) result.overGrid = true;
    if (!s.known) {
      if (!inGap) {
        Gap gap;
        gap.fromMd = span.fromMd;
        gap.before = hasLast ? sideNow() : Side::unknown;
        result.gaps.push_back(gap);
        inGap = true;
      }
      Gap& gap = result.gaps.back();
      gap.toMd = span.toMd;
      (span.onGrid ? gap.blank : gap.offGrid) = true;
      side = 0;
      zero.reset();
      hasLast = false;
      atTop = false;
      continue;
    }
    auto look = [&](double md, double above, int sign) {
      (sign > 0 ? result.everAbove : result.everBelow) |= sign != 0;
      if (inGap) {
        result.gaps.back().after = sideOf(sign);
        inGap = false;
      }
      if (k == 0 && !hasLast) result.top = sideOf(sign);
      if (sign == 0) {
        if (!zero) zero = Zero{md, k};
        last = Sample{md, above, k};
        hasLast = true;
        return;
      }
      if (side != 0 && sign != side) {
        if (zero) {
          addPick(zero->span, zero->md, side, sign, false, zero->span);
        } else if (hasLast && last.span == k) {
          auto f = [&](double m) { return surface.above(span, s, m); };
          addPick(k, crossingMd(f, last.md, md, last.above, above), side, sign, false, k);
        } else if (hasLast) {
          // From the end of the span before to the start of this one, at
          // the same MD: for the cell rule the surface steps across the
          // path where the two cells' values differ; otherwise (bilinear,
          // the same value on from a station) a crossing at that MD that
          // rounding put between the two.
          const bool step =
              trace.method == Method::cell && surfaceAt(last.span).values[0] != s.values[0];
          addPick(k, md, side, sign, step, last.span);
        }
      } else if (side == 0 && zero && atTop) {
        addPick(zero->span, zero->md, 0, sign, false, zero->span);
      }
      side = sign;
      zero.reset();
      atTop = false;
      last = Sample{md, above, k};
      hasLast = true;
    };
    const int clear = clearance.sideOver(span, s);
    if (clear != 0 && clear == side && !zero && hasLast) {
      // Clear of the surface on the side it was on: all that look would
      // change is the last sample.
      last = Sample{span.toMd, static_cast<double>(clear), k};
      continue;
    }
    if (clear != 0) {
      // Clear of the surface all along: its first sample, which may end a
      // run or pick a step, and its last, which only the span is read of
      // later (the sign stands in for the value).
      look(span.fromMd, clear, clear);
      last = Sample{span.toMd, static_cast<double>(clear), k};
      continue;
    }
    for (const double md : surface.samples(span, s)) {
      const double above = surface.above(span, s, md);
      look(md, above, signOf(above));
    }
  }
  if (zero && side != 0) addPick(zero->span, zero->md, side, 0, false, zero->span);
  result.bottom = inGap || !hasLast ? Side::unknown : sideNow();
  return result;
}

}  // namespace

PickResult findPicks(const WellPath& path, const CellTrace& trace, const ToLattice& toLattice,
                     const NodeValueAt& valueAt, ValueSense vertical) {
  auto surfaceAt = [&](std::size_t k) { return surfaceOf(trace.spans[k], valueAt); };
  return picksAlong(path, trace, toLattice, surfaceAt, vertical);
}

PickResult findPicks(const WellPath& path, const CellTrace& trace, const ToLattice& toLattice,
                     const SpanEntries& entries, const std::vector<double>& values,
                     const std::vector<uint8_t>& blank, ValueSense vertical) {
  auto surfaceAt = [&](std::size_t k) { return surfaceOf(entries[k], values, blank); };
  return picksAlong(path, trace, toLattice, surfaceAt, vertical);
}

std::optional<NoPick> whyNoPick(const PickResult& result) {
  if (!result.picks.empty()) return std::nullopt;
  NoPick none;
  if (!result.overGrid) {
    none.reason = NoPickReason::outside;
    return none;
  }
  bool blank = false;
  for (const Gap& gap : result.gaps) {
    // Left and found again on the same side: no crossing is needed there.
    const bool sameSide = gap.before == gap.after && (gap.before == Side::above ||
                                                      gap.before == Side::below);
    if (!gap.blank || sameSide) continue;
    if (!blank) none.fromMd = gap.fromMd;
    none.toMd = gap.toMd;
    blank = true;
  }
  if (blank) {
    none.reason = NoPickReason::blank;
    return none;
  }
  if (result.everAbove && result.everBelow) {
    // With no pick and no blank to hide it, the side changes off the grid.
    none.reason = NoPickReason::outside;
    for (const Gap& gap : result.gaps) {
      if (gap.before != gap.after) {
        none.fromMd = gap.fromMd;
        none.toMd = gap.toMd;
        break;
      }
    }
    return none;
  }
  none.reason = result.everBelow ? NoPickReason::below : NoPickReason::above;
  return none;
}

NodeValueAt nodeValues(const std::vector<int32_t>& nodes, const std::vector<double>& values,
                       const std::vector<uint8_t>& blank) {
  return [&nodes, &values, &blank](int32_t node) -> std::optional<double> {
    const auto it = std::lower_bound(nodes.begin(), nodes.end(), node);
    if (it == nodes.end() || *it != node) return std::nullopt;
    const auto i = static_cast<std::size_t>(it - nodes.begin());
    if (blank[i]) return std::nullopt;
    return values[i];
  };
}

namespace {

// The index of node in nodes (ascending), -1 when absent, sought outward
// from hint and left there: a trace's next nodes lie close to its last.
int32_t entryNear(const std::vector<int32_t>& nodes, int32_t node, std::size_t& hint) {
  const std::size_t n = nodes.size();
  if (n == 0) return -1;
  std::size_t lo = 0, hi = n;  // node's place lies in [lo, hi]
  if (hint >= n) hint = n - 1;
  if (nodes[hint] < node) {
    std::size_t step = 1;
    lo = hint + 1;
    while (lo + step < n && nodes[lo + step] < node) {
      lo += step;
      step *= 2;
    }
    hi = std::min(n, lo + step);
  } else {
    std::size_t step = 1;
    hi = hint;
    while (hi >= step && nodes[hi - step] >= node) {
      hi -= step;
      step *= 2;
    }
    lo = hi >= step ? hi - step : 0;
  }
  const auto it = std::lower_bound(nodes.begin() + static_cast<std::ptrdiff_t>(lo),
                                   nodes.begin() + static_cast<std::ptrdiff_t>(hi), node);
  if (it == nodes.end() || *it != node) return -1;
  hint = static_cast<std::size_t>(it - nodes.begin());
  return static_cast<int32_t>(hint);
}

}  // namespace

SpanEntries spanEntries(const CellTrace& trace, const std::vector<int32_t>& nodes) {
  SpanEntries entries(trace.spans.size());
  std::size_t hint = 0;
  for (std::size_t k = 0; k < trace.spans.size(); ++k) {
    const TracedSpan& span = trace.spans[k];
    entries[k].fill(-1);
    if (!span.onGrid) continue;
    for (std::size_t c = 0; c < 4; ++c) {
      // The cell rule names one node four times.
      entries[k][c] = c > 0 && span.nodes[c] == span.nodes[c - 1]
                          ? entries[k][c - 1]
                          : entryNear(nodes, span.nodes[c], hint);
    }
  }
  return entries;
}

}  // namespace borehole
