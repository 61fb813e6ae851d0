/*
 * Reads slice grids only at the nodes the wells' traces pass over, then turns each well's
 * crossings of each slice into WellRecords. tracedNodes gathers, for one lattice, every node any
 * well's trace reads, and readWellGrids hands that to readBoreholeAt, merged by unionOf with the
 * nodes wanted at extra locations. wellRecords traces a well once per lattice, since slices
 * sharing a lattice name its first slice through latticeOf, and adds either its picks or one
 * no-pick record per slice. pickWells streams the slices and walks the wells again for each one,
 * so eachWell must yield the same wells, in the same order, every time.
 */
#include "model/well_picks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/reread_file.h"
#include "model/picks.h"
#include "model/trace_cells.h"
#include "model/well_depth_hint.h"

namespace borehole {
namespace {

// The nodes every well's trace reads on one lattice: a bit per node while
// the grid is at most 2^28 nodes (32 MiB of bits), else a list kept sorted
// without repeats each time it doubles, so that memory follows the nodes
// the wells pass over, not the wells' number.
WantedNodes tracedNodes(const GridLattice& lattice, const EachWell& eachWell, Method method) {
  const ToLattice toLattice = toLatticeOf(lattice);
  const auto count = static_cast<std::size_t>(lattice.nodeCount());
  // A grid of 1,000,000 nodes takes (1,000,000 + 63) / 64 = 15,625 words of marks.
  const bool bits = count <= (std::size_t{1} << 28);
  std::vector<uint64_t> marks(bits ? (count + 63) / 64 : 0);
  std::vector<int32_t> listed, traced;
  std::size_t compacted = 0;
  eachWell([&](const WellPath& well) {
    const CellTrace trace = traceCells(well, lattice, method, toLattice);
    if (bits) {
      // Bits need no order and take a node twice alike.
      for (const TracedSpan& span : trace.spans) {
        if (!span.onGrid) continue;
        for (const int32_t node : span.nodes) {
          const auto n = static_cast<std::size_t>(node);
          // Node n sets bit n % 64 of word n / 64; node 130, for example, sets bit 2 of word 2.
          marks[n / 64] |= uint64_t{1} << (n % 64);
        }
      }
      return;
    }
    traced.clear();
    addTracedNodes(trace, traced);
    listed.insert(listed.end(), traced.begin(), traced.end());
    // The list is sorted and deduplicated only once it has grown past twice its last compacted
    // size plus 65,536, which keeps the cost of sorting in proportion to what it holds. After
    // compacting to 100,000 nodes, the next sort comes at 265,537.
    if (listed.size() > 2 * compacted + (1 << 16)) {
      std::sort(listed.begin(), listed.end());
      listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
      compacted = listed.size();
    }
  });
  WantedNodes wanted;
  if (bits) {
    for (std::size_t w = 0; w < marks.size(); ++w) {
      // m &= m - 1 clears the lowest set bit, and ctz gives its place, so nodes come out
      // ascending. A word 1 of 0b101 yields nodes 64 and 66.
      for (uint64_t m = marks[w]; m != 0; m &= m - 1) {
        wanted.nodes.push_back(static_cast<int32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(m))));
      }
    }
  } else {
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    wanted.nodes = std::move(listed);
  }
  // A pick reads every node its trace names.
  wanted.used.assign(wanted.nodes.size(), 1);
  return wanted;
}

WellStatus statusOf(NoPickReason reason) {
  switch (reason) {
    case NoPickReason::above: return WellStatus::above;
    case NoPickReason::below: return WellStatus::below;
    case NoPickReason::outside: return WellStatus::outside;
    case NoPickReason::blank: return WellStatus::blank;
  }
  // Reached only for a reason outside the four cases above.
  return WellStatus::outside;
}

// The nodes of a and b, ascending without repeats, each used where either
// uses it.
WantedNodes unionOf(const WantedNodes& a, const WantedNodes& b) {
  WantedNodes both;
  std::size_t i = 0, j = 0;
  while (i < a.nodes.size() || j < b.nodes.size()) {
    // Both inputs must be ascending. On equal nodes both sides advance, so a node is written once
    // with the two used flags OR'd together. a = {3, 5} and b = {5, 7} give {3, 5, 7}, with 5 used
    // where either marks it.
    const bool takeA = j == b.nodes.size() || (i < a.nodes.size() && a.nodes[i] <= b.nodes[j]);
    const bool takeB = i == a.nodes.size() || (j < b.nodes.size() && b.nodes[j] <= a.nodes[i]);
    both.nodes.push_back(takeA ? a.nodes[i] : b.nodes[j]);
    both.used.push_back(static_cast<uint8_t>((takeA ? a.used[i] : 0) | (takeB ? b.used[j] : 0)));
    i += takeA;
    j += takeB;
  }
  return both;
}

}  // namespace

Borehole readWellGrids(const Project& project, const EachWell& eachWell, Method method,
                       ReadBuffers& buffers, const std::vector<Location>& alsoAt) {
  return readBoreholeAt(
      project,
      [&](const GridLattice& lattice) {
        WantedNodes traced = tracedNodes(lattice, eachWell, method);
        // With no extra locations, the trace's nodes are returned as they are, with no merge.
        if (alsoAt.empty()) return traced;
        return unionOf(traced, wantedNodes(lattice, alsoAt.size(),
                                           [&](std::size_t i) { return alsoAt[i]; }, method));
      },
      method, buffers);
}

Borehole readWellGrids(const Project& project, const EachWell& eachWell, Method method,
                       ReadBuffers& buffers, const LocationsOn& alsoAtOn) {
  return readBoreholeAt(
      project,
      [&](const GridLattice& lattice) {
        // The extra locations depend on the lattice, so they are asked for afresh on each lattice.
        const std::vector<Location> alsoAt = alsoAtOn(lattice);
        WantedNodes traced = tracedNodes(lattice, eachWell, method);
        if (alsoAt.empty()) return traced;
        return unionOf(traced, wantedNodes(lattice, alsoAt.size(),
                                           [&](std::size_t i) { return alsoAt[i]; }, method));
      },
      method, buffers);
}

Borehole readWellGrids(const Project& project, const std::vector<WellPath>& wells,
                       Method method, ReadBuffers& buffers, const std::vector<Location>& alsoAt) {
  const EachWell eachWell = [&wells](const WellVisitor& visit) {
    for (const WellPath& well : wells) visit(well);
  };
  return readWellGrids(project, eachWell, method, buffers, alsoAt);
}

namespace {

// A lattice's trace of one well, and where its spans' nodes lie among the
// nodes read on that lattice.
struct Traced {
  CellTrace trace;
  SpanEntries entries;
};

Traced tracedOn(const WellPath& well, const SliceGrid& owner, Method method) {
  // The trace is made against the owner's lattice, whose nodes, ascending, were read for every
  // slice that shares it.
  Traced t{traceCells(well, owner.lattice, method, toLatticeOf(owner.lattice)), {}};
  t.entries = spanEntries(t.trace, owner.nodes);
  return t;
}

// Adds well's records on slice k (read as slice, its lattice's nodes held by
// owner) to records.
void addSliceRecords(const WellPath& well, int k, const SliceGrid& slice, const SliceGrid& owner,
                     const Traced& traced, ValueSense sense, std::vector<WellRecord>& records) {
  // The entries index positions in the owner's nodes, and here they index this slice's values and
  // blank flags.
  const PickResult result = findPicks(well, traced.trace, toLatticeOf(owner.lattice),
                                      traced.entries, slice.values, slice.blank, sense);
  for (const Pick& pick : result.picks) {
    const PathPoint at = well.onSegment(pick.segment, pick.md);
    WellRecord r;
    r.slice = k;
    r.md = pick.md;
    r.x = at.x;
    r.y = at.y;
    r.z = pick.value;
    r.down = pick.passing == Passing::down;
    r.tvd = well.tvdBelowDatum(at);
    records.push_back(r);
  }
  // A slice with no pick along the well still gets one record, holding why and, where known, the
  // MD range concerned.
  if (const auto none = whyNoPick(result)) {
    WellRecord r;
    r.slice = k;
    r.status = statusOf(none->reason);
    r.fromMd = none->fromMd;
    r.toMd = none->toMd;
    records.push_back(r);
  }
}

}  // namespace

std::vector<WellRecord> wellRecords(const Borehole& borehole, const WellPath& well,
                                    ValueSense sense) {
  std::vector<WellRecord> records;
  // Each lattice's trace, made once for the slices that share it.
  std::vector<std::optional<Traced>> traces(borehole.slices.size());
  for (std::size_t k = 0; k < borehole.slices.size(); ++k) {
    const SliceGrid& slice = borehole.slices[k];
    const auto first = static_cast<std::size_t>(slice.latticeOf);
    const SliceGrid& owner = borehole.slices[first];
    // The first slice of each lattice holds its trace, so later slices on the same lattice reuse
    // it.
    if (!traces[first]) traces[first] = tracedOn(well, owner, borehole.method);
    addSliceRecords(well, static_cast<int>(k), slice, owner, *traces[first], sense, records);
  }
  // The records are gathered slice by slice, so they must be sorted before they are returned.
  sortWellRecords(records);
  return records;
}

std::vector<std::optional<double>> pickWells(const Project& project, const EachWell& eachWell,
                                             Method method, ValueSense sense,
                                             ReadBuffers& buffers,
                                             std::vector<InputWarning>& warnings,
                                             const WellRecordsVisitor& visit,
                                             std::size_t heldStations) {
  // The wells stand in memory while their stations are few: then each file
  // is read once, and each trace made once per lattice.
  std::vector<WellPath> held;
  std::size_t stations = 0, count = 0;
  bool hold = true;
  eachWell([&](const WellPath& well) {
    ++count;
    stations += well.stations.size();
    // The station count goes on after holding stops, and count still counts every well.
    if (!hold) return;
    // With heldStations of 1,000 and wells of 600 and 500 stations, the second well brings the
    // total to 1,100: the held wells are dropped and each later pass reads the wells again.
    if (stations > heldStations) {
      hold = false;
      // Swapping with an empty vector releases the held wells' memory, not just their contents.
      std::vector<WellPath>().swap(held);
      return;
    }
    held.push_back(well);
  });
  const EachWell wells = hold ? EachWell([&held](const WellVisitor& v) {
    for (const WellPath& well : held) v(well);
  })
                              : eachWell;
  // Wells read again must be those counted: the records are the first's.
  const auto checkCount = [count](const WellPath& well, std::size_t i) {
    // A well past the count of the first pass has no record slot.
    if (i >= count) throw fileChanged(well.file, well.line, "well " + well.name + " is new");
  };
  std::vector<std::vector<WellRecord>> records(count);
  std::vector<std::optional<double>> levels;
  // Indexed by the lattice's first slice; each well's trace sits at the well's index. This is
  // filled only while the wells are held.
  std::vector<std::vector<Traced>> traces(static_cast<std::size_t>(project.sliceCount()));
  eachSliceGrid(
      project, [&](const GridLattice& lattice) { return tracedNodes(lattice, wells, method); },
      buffers, warnings, [&](int k, const SliceGrid& slice, const SliceGrid& owner) {
        // One level per slice, in the order eachSliceGrid delivers them.
        levels.push_back(sliceLevel(slice));
        std::vector<Traced>& cached = traces[static_cast<std::size_t>(slice.latticeOf)];
        std::size_t i = 0;
        wells([&](const WellPath& well) {
          checkCount(well, i);
          // Only the first slice on a lattice traces the well; later slices on it find cached[i]
          // already there.
          if (hold && cached.size() <= i) cached.push_back(tracedOn(well, owner, method));
          // Without held wells, the trace is made again for every slice and dropped after use.
          const Traced traced = hold ? Traced{} : tracedOn(well, owner, method);
          addSliceRecords(well, k, slice, owner, hold ? cached[i] : traced, sense, records[i]);
          ++i;
        });
      });
  // The traces are freed before the final pass, which needs only the records.
  std::vector<std::vector<Traced>>().swap(traces);
  std::size_t i = 0;
  wells([&](const WellPath& well) {
    checkCount(well, i);
    std::vector<WellRecord>& r = records[i++];
    sortWellRecords(r);
    visit(well, r);
    // Each well's records are released once visited, so memory shrinks as the pass goes on.
    std::vector<WellRecord>().swap(r);
  });
  return levels;
}

}  // namespace borehole
