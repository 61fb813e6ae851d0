#include "model/column/column.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/blank.h"
#include "grid/held_grids.h"
#include "grid/open_grid.h"

namespace borehole {
namespace {

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

WantedNodes wantedNodes(const GridLattice& lattice, std::size_t count,
                   const std::function<Location(std::size_t)>& locationAt, Method method) {
  const auto nodeCount = static_cast<std::size_t>(lattice.nodeCount());
  // A mark per node when the grid is small beside the list; else a sorted
  // list, whose memory follows the locations rather than the grid.
  const bool marks = nodeCount <= std::max<std::size_t>(count * 16, 1 << 16);
  std::vector<uint8_t> mark(marks ? nodeCount : 0);
  std::vector<int64_t> listed;
  auto add = [&](int node, bool used) {
    if (marks) {
      uint8_t& m = mark[static_cast<std::size_t>(node)];
      m = static_cast<uint8_t>(m | 1 | (used ? 2 : 0));
    } else {
      listed.push_back(int64_t{node} * 2 + (used ? 1 : 0));
    }
  };
  for (std::size_t i = 0; i < count; ++i) {
    const auto place = placeOn(locationAt(i), lattice, method);
    if (!place) continue;
    add(place->cell.nodeIndex, method == Method::cell);
    for (const int node : place->corners.nodes) add(node, method == Method::bilinear);
  }
  WantedNodes wanted;
  if (marks) {
    for (std::size_t k = 0; k < nodeCount; ++k) {
      if (mark[k] == 0) continue;
      wanted.nodes.push_back(static_cast<int32_t>(k));
      wanted.used.push_back(mark[k] >> 1);
    }
    return wanted;
  }
  std::sort(listed.begin(), listed.end());
  for (const int64_t entry : listed) {
    const auto node = static_cast<int32_t>(entry / 2);
    const auto used = static_cast<uint8_t>(entry % 2);
    if (!wanted.nodes.empty() && wanted.nodes.back() == node) {
      wanted.used.back() = static_cast<uint8_t>(wanted.used.back() | used);
    } else {
      wanted.nodes.push_back(node);
      wanted.used.push_back(used);
    }
  }
  return wanted;
}

namespace {

std::unique_ptr<GridSource> openSlice(const Project& project, int k, ReadBuffers& buffers) {
  const std::string& path = project.slice(k).gridPath;
  try {
    return openGrid(path, buffers);
  } catch (const InputError& e) {
    std::string message = e.message() + sliceLabel(project, k);
    // Grid paths are taken from the working directory; the usual slip is a
    // path written relative to the project file.
    const std::string beside = folderOf(project.path) + path;
    if (e.line() == 0 && e.message().rfind("cannot open", 0) == 0 && path[0] != '/' &&
        beside != path && fileExists(beside)) {
      message += "; a file '" + beside +
                 "' stands beside the project file, but grid paths are taken "
                 "from the working directory: run from the project's folder "
                 "or write the path from here";
    }
    throw InputError(e.file(), e.line(), message);
  }
}

std::string nodeWords(int32_t node, const GridLattice& lattice) {
  return "node " + std::to_string(node) + " (column " + std::to_string(node % lattice.ncols) +
         ", row " + std::to_string(node / lattice.ncols) + ")";
}

// Reads slice k's grid; before holds the slices read so far, whose first
// with the same lattice, if any, gives the nodes to read.
SliceGrid readSlice(const Project& project, int k, const NodesOn& nodesOn,
                    ReadBuffers& buffers, std::vector<InputWarning>& warnings,
                    const std::vector<SliceGrid>& before) {
  const std::unique_ptr<GridSource> source = openSlice(project, k, buffers);
  SliceGrid grid;
  grid.path = project.slice(k).gridPath;
  grid.lattice = source->lattice();
  grid.latticeOf = k;
  for (std::size_t j = 0; j < before.size(); ++j) {
    if (before[j].lattice == grid.lattice) {
      grid.latticeOf = static_cast<int>(j);
      break;
    }
  }
  if (grid.latticeOf == k) {
    WantedNodes wanted = nodesOn(grid.lattice);
    grid.nodes = std::move(wanted.nodes);
    grid.used = std::move(wanted.used);
    grid.entries = NodeEntries(grid.nodes, grid.lattice.nodeCount());
  }
  const SliceGrid& owner =
      grid.latticeOf == k ? grid : before[static_cast<std::size_t>(grid.latticeOf)];
  // Kept by each thread from reading to reading: a list taken in parts
  // reads its grids once a part, and fresh pages for each would cost more
  // than the reading.
  constexpr std::size_t kKeptNodeValues = std::size_t{1} << 19;  // 12 MiB
  thread_local std::vector<NodeValue> read;
  read.clear();
  try {
    source->readNodes(owner.nodes, read);
    // The run reads the grid again: all of it is held now, or refused now,
    // before anything is written.
    if (buffers.held) buffers.held->takeRest();
  } catch (const InputError& e) {
    throw InputError(e.file(), e.line(), e.message() + sliceLabel(project, k));
  }
  for (const InputWarning& w : source->warnings()) {
    warnings.push_back({w.file, w.line, w.message + sliceLabel(project, k)});
  }
  grid.values.reserve(read.size());
  grid.blank.reserve(read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    const NodeValue& v = read[i];
    const bool blank = source->isBlank(v.value);
    const int32_t node = owner.nodes[i];
    if (owner.used[i]) {
      // A blank the format writes as NaN is a blank; any other value that
      // is not finite cannot be read.
      if (!std::isfinite(v.value) && !(blank && std::isnan(v.value))) {
        throw InputError(grid.path, 0,
                         "the value at " + nodeWords(node, grid.lattice) + " is " +
                             messageNumber(v.value) + ", not a finite number" +
                             sliceLabel(project, k));
      }
      if (!v.number) {
        warnings.push_back({grid.path, source->lineOf(v.offset),
                            "the value field of " + nodeWords(node, grid.lattice) +
                                " holds no number and reads 0" + sliceLabel(project, k)});
      }
    }
    grid.values.push_back(v.value);
    grid.blank.push_back(blank ? 1 : 0);
  }
  // A reading larger than a part's (the nodes of many wells, a map's
  // surface) is let go rather than kept for the next.
  if (read.capacity() > kKeptNodeValues) std::vector<NodeValue>().swap(read);
  return grid;
}

// A reading whose slices list one grid that can be read only once (a pipe)
// twice holds it for this reading, unless the run holds its grids already.
class HeldForRepeats {
public:
  HeldForRepeats(const Project& project, ReadBuffers& buffers) : buffers_(buffers) {
    if (buffers.held) return;
    std::vector<std::string> paths;
    for (const Slice& slice : project.slices) paths.push_back(slice.gridPath);
    if (!HeldGrids::nameOneFileTwice(paths)) return;
    buffers.held = std::make_shared<HeldGrids>();
    set_ = true;
  }
  ~HeldForRepeats() {
    if (set_) buffers_.held.reset();
  }
  HeldForRepeats(const HeldForRepeats&) = delete;
  HeldForRepeats& operator=(const HeldForRepeats&) = delete;

private:
  ReadBuffers& buffers_;
  bool set_ = false;
};

}  // namespace

std::vector<double> LocationColumn::zValues() const {
  std::vector<double> z;
  for (const SliceAt& s : slices) z.push_back(s.value);
  return z;
}

bool isOutside(const LocationColumn& column) {
  return std::any_of(column.slices.begin(), column.slices.end(),
                     [](const SliceAt& s) { return isOutside(s); });
}

LocationColumn Borehole::columnAt(Location at) const {
  LocationColumn column;
  columnAt(at, column);
  return column;
}

namespace {

// Where a location falls on one lattice and the entries of its nodes in
// the nodes read (the cell's node, then the four corners); found is false
// when the grid does not hold it or the nodes read lack one of them.
struct Placed {
  std::optional<Place> place;
  long entries[5] = {-1, -1, -1, -1, -1};
  bool found = false;
};

Placed placeAmong(Location at, const SliceGrid& grid, Method method) {
  Placed p;
  p.place = placeOn(at, grid.lattice, method);
  if (!p.place) return p;
  const std::array<int, 4>& corners = p.place->corners.nodes;
  auto entryOf = [&grid](int node) { return grid.entries.entryOf(grid.nodes, node); };
  // A corner's neighbour along its row, when both are read, is the next
  // entry: no lookup.
  auto nextOf = [&grid, &entryOf](long entry, int node, int neighbour) {
    if (neighbour == node) return entry;
    const auto next = static_cast<std::size_t>(entry + 1);
    return entry >= 0 && next < grid.nodes.size() && grid.nodes[next] == neighbour
               ? entry + 1
               : entryOf(neighbour);
  };
  p.entries[1] = entryOf(corners[0]);
  p.entries[2] = nextOf(p.entries[1], corners[0], corners[1]);
  p.entries[3] = corners[2] == corners[0] ? p.entries[1] : entryOf(corners[2]);
  p.entries[4] = nextOf(p.entries[3], corners[2], corners[3]);
  // The cell's node is most often one of the corners; else it is looked up.
  const int cell = p.place->cell.nodeIndex;
  const auto corner = std::find(corners.begin(), corners.end(), cell);
  p.entries[0] =
      corner != corners.end() ? p.entries[1 + (corner - corners.begin())] : entryOf(cell);
  p.found = std::all_of(std::begin(p.entries), std::end(p.entries), [](long e) { return e >= 0; });
  return p;
}

}  // namespace

void Borehole::columnAt(Location at, LocationColumn& column) const {
  column.at = at;
  column.cell.reset();
  column.slices.assign(slices.size(), SliceAt{});
  // Found once for the first slice with each lattice (latticeOf), whose
  // later slices read the same nodes in the same order. Kept per thread
  // from call to call, so that a location allocates nothing.
  thread_local std::vector<Placed> placed;
  placed.resize(slices.size());
  for (std::size_t k = 0; k < slices.size(); ++k) {
    const SliceGrid& grid = slices[k];
    const auto first = static_cast<std::size_t>(grid.latticeOf);
    if (first == k) placed[k] = placeAmong(at, grid, method);
    const Placed& p = placed[first];
    SliceAt& slice = column.slices[k];
    slice.lattice = grid.latticeOf;
    if (!p.found) continue;
    slice.cell = p.place->cell;
    slice.corners = p.place->corners;
    for (std::size_t c = 0; c < 4; ++c) {
      const auto e = static_cast<std::size_t>(p.entries[c + 1]);
      slice.cornerValues[c] = grid.values[e];
      slice.cornerBlank[c] = grid.blank[e] != 0;
    }
    const auto e = static_cast<std::size_t>(p.entries[0]);
    if (method == Method::cell) {
      slice.value = grid.values[e];
      slice.blank = grid.blank[e] != 0;
    } else {
      // A blanked corner blanks the reading, even where its weight is 0.
      slice.blank = std::any_of(slice.cornerBlank.begin(), slice.cornerBlank.end(),
                                [](bool b) { return b; });
      slice.value = slice.blank ? kSurferBlank
                                : bilinear(slice.cornerValues, slice.corners.fx,
                                           slice.corners.fy);
    }
  }
  if (!column.slices.empty()) column.cell = column.slices[0].cell;
}

std::vector<std::string> Borehole::outsideMessages(const LocationColumn& column,
                                                   const Project& project) const {
  std::vector<std::string> messages;
  std::vector<int> said;
  for (std::size_t k = 0; k < column.slices.size(); ++k) {
    if (!isOutside(column.slices[k])) continue;
    const int lattice = slices[k].latticeOf;
    if (std::find(said.begin(), said.end(), lattice) != said.end()) continue;
    said.push_back(lattice);
    // Slice 0's too: whichever slice's grid it is, the message names it.
    messages.push_back(outsideMessage(column.at, slices[k].lattice, slices[k].path,
                                      method == Method::bilinear) +
                       sliceLabel(project, static_cast<int>(k)));
  }
  return messages;
}

Borehole readBoreholeAt(const Project& project, const NodesOn& nodesOn, Method method,
                        ReadBuffers& buffers) {
  Borehole borehole;
  borehole.method = method;
  const HeldForRepeats repeats(project, buffers);
  for (int k = 0; k < project.sliceCount(); ++k) {
    borehole.slices.push_back(
        readSlice(project, k, nodesOn, buffers, borehole.warnings, borehole.slices));
  }
  return borehole;
}

void eachSliceGrid(const Project& project, const NodesOn& nodesOn, ReadBuffers& buffers,
                   std::vector<InputWarning>& warnings, const SliceVisitor& visit) {
  std::vector<SliceGrid> grids;
  const HeldForRepeats repeats(project, buffers);
  for (int k = 0; k < project.sliceCount(); ++k) {
    grids.push_back(readSlice(project, k, nodesOn, buffers, warnings, grids));
    SliceGrid& grid = grids.back();
    visit(k, grid, grids[static_cast<std::size_t>(grid.latticeOf)]);
    // Later slices need a lattice's nodes, never an earlier slice's values.
    std::vector<double>().swap(grid.values);
    std::vector<uint8_t>().swap(grid.blank);
  }
}

Borehole readBorehole(const Project& project, std::size_t count,
                      const std::function<Location(std::size_t)>& locationAt, Method method,
                      ReadBuffers& buffers) {
  return readBoreholeAt(
      project,
      [&](const GridLattice& lattice) { return wantedNodes(lattice, count, locationAt, method); },
      method, buffers);
}

Borehole readBorehole(const Project& project, const std::vector<Location>& at, Method method) {
  ReadBuffers buffers;
  return readBorehole(
      project, at.size(), [&at](std::size_t i) { return at[i]; }, method, buffers);
}

}  // namespace borehole
