#include "model/wells/well_picks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/ordered_blocks.h"
#include "core/reread_file.h"
#include "model/wells/picks.h"
#include "model/wells/trace_cells.h"
#include "model/wells/well_depth_hint.h"

namespace borehole {
namespace {

// The nodes the wells' traces read on one lattice, added trace by trace: a
// bit per node while the grid is at most 2^28 nodes (32 MiB of bits), else
// a list kept sorted without repeats each time it doubles, so that memory
// follows the nodes the wells pass over, not the wells' number.
class TracedNodes {
public:
  explicit TracedNodes(const GridLattice& lattice)
      : count_(static_cast<std::size_t>(lattice.nodeCount())),
        bits_(count_ <= (std::size_t{1} << 28)),
        marks_(bits_ ? (count_ + 63) / 64 : 0) {}

  void add(const CellTrace& trace) {
    if (bits_) {
      // Bits need no order and take a node twice alike.
      for (const TracedSpan& span : trace.spans) {
        if (!span.onGrid) continue;
        for (const int32_t node : span.nodes) {
          const auto n = static_cast<std::size_t>(node);
          marks_[n / 64] |= uint64_t{1} << (n % 64);
        }
      }
      return;
    }
    traced_.clear();
    addTracedNodes(trace, traced_);
    listed_.insert(listed_.end(), traced_.begin(), traced_.end());
    if (listed_.size() > 2 * compacted_ + (1 << 16)) {
      std::sort(listed_.begin(), listed_.end());
      listed_.erase(std::unique(listed_.begin(), listed_.end()), listed_.end());
      compacted_ = listed_.size();
    }
  }

  WantedNodes take() {
    WantedNodes wanted;
    if (bits_) {
      for (std::size_t w = 0; w < marks_.size(); ++w) {
        for (uint64_t m = marks_[w]; m != 0; m &= m - 1) {
          wanted.nodes.push_back(
              static_cast<int32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(m))));
        }
      }
    } else {
      std::sort(listed_.begin(), listed_.end());
      listed_.erase(std::unique(listed_.begin(), listed_.end()), listed_.end());
      wanted.nodes = std::move(listed_);
    }
    // A pick reads every node its trace names.
    wanted.used.assign(wanted.nodes.size(), 1);
    return wanted;
  }

private:
  std::size_t count_;
  bool bits_;
  std::vector<uint64_t> marks_;
  std::vector<int32_t> listed_, traced_;
  std::size_t compacted_ = 0;
};

WantedNodes tracedNodes(const GridLattice& lattice, const EachWell& eachWell, Method method) {
  const ToLattice toLattice = toLatticeOf(lattice);
  TracedNodes nodes(lattice);
  eachWell([&](const WellPath& well) { nodes.add(traceCells(well, lattice, method, toLattice)); });
  return nodes.take();
}

WellStatus statusOf(NoPickReason reason) {
  switch (reason) {
    case NoPickReason::above: return WellStatus::above;
    case NoPickReason::below: return WellStatus::below;
    case NoPickReason::outside: return WellStatus::outside;
    case NoPickReason::blank: return WellStatus::blank;
  }
  return WellStatus::outside;
}

// The nodes of a and b, ascending without repeats, each used where either
// uses it.
WantedNodes unionOf(const WantedNodes& a, const WantedNodes& b) {
  WantedNodes both;
  std::size_t i = 0, j = 0;
  while (i < a.nodes.size() || j < b.nodes.size()) {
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
  Traced t{traceCells(well, owner.lattice, method, toLatticeOf(owner.lattice)), {}};
  t.entries = spanEntries(t.trace, owner.nodes);
  return t;
}

// Adds well's records on slice k (read as slice, its lattice's nodes held by
// owner) to records.
void addSliceRecords(const WellPath& well, int k, const SliceGrid& slice, const SliceGrid& owner,
                     const Traced& traced, ValueSense sense, std::vector<WellRecord>& records) {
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
    if (!traces[first]) traces[first] = tracedOn(well, owner, borehole.method);
    addSliceRecords(well, static_cast<int>(k), slice, owner, *traces[first], sense, records);
  }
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
    if (!hold) return;
    if (stations > heldStations) {
      hold = false;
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
    if (i >= count) throw fileChanged(well.file, well.line, "well " + well.name + " is new");
  };
  std::vector<std::vector<WellRecord>> records(count);
  std::vector<std::optional<double>> levels;
  std::vector<std::vector<Traced>> traces(static_cast<std::size_t>(project.sliceCount()));
  // Held wells are traced on the cores, once per lattice: the traces that
  // name the nodes to read are those the picks follow.
  OrderedBlocks pool(hold ? recordThreads() : 1);
  const auto eachHeld = [&pool, count](const std::function<void(std::size_t)>& work) {
    pool.run(
        count, 1, [&work](const Block& b) { work(b.first); }, [](const Block&) { return true; });
  };
  std::vector<CellTrace> pending;
  const NodesOn nodesOn = [&](const GridLattice& lattice) {
    if (!hold) return tracedNodes(lattice, wells, method);
    pending.assign(count, CellTrace());
    const ToLattice toLattice = toLatticeOf(lattice);
    eachHeld([&](std::size_t i) { pending[i] = traceCells(held[i], lattice, method, toLattice); });
    TracedNodes nodes(lattice);
    for (const CellTrace& trace : pending) nodes.add(trace);
    return nodes.take();
  };
  eachSliceGrid(
      project, nodesOn, buffers, warnings, [&](int k, const SliceGrid& slice, const SliceGrid& owner) {
        levels.push_back(sliceLevel(slice));
        std::vector<Traced>& cached = traces[static_cast<std::size_t>(slice.latticeOf)];
        if (hold) {
          // A slice of a lattice of its own takes the traces its nodes were
          // found by.
          const bool fresh = cached.empty();
          if (fresh) cached.resize(count);
          eachHeld([&](std::size_t i) {
            if (fresh) {
              cached[i].trace = std::move(pending[i]);
              cached[i].entries = spanEntries(cached[i].trace, owner.nodes);
            }
            addSliceRecords(held[i], k, slice, owner, cached[i], sense, records[i]);
          });
          return;
        }
        std::size_t i = 0;
        wells([&](const WellPath& well) {
          checkCount(well, i);
          const Traced traced = tracedOn(well, owner, method);
          addSliceRecords(well, k, slice, owner, traced, sense, records[i]);
          ++i;
        });
      });
  std::vector<std::vector<Traced>>().swap(traces);
  std::size_t i = 0;
  wells([&](const WellPath& well) {
    checkCount(well, i);
    std::vector<WellRecord>& r = records[i++];
    sortWellRecords(r);
    visit(well, r);
    std::vector<WellRecord>().swap(r);
  });
  return levels;
}

}  // namespace borehole
