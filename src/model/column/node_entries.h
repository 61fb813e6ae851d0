// Where a node stands among the nodes a run read: the entry of a node in a
// sorted list of nodes, found in a step or two instead of a search over
// the whole list, with memory that follows the list rather than the grid.
#pragma once

#include <cstdint>
#include <vector>

namespace borehole {

class NodeEntries {
public:
  NodeEntries() = default;
  // The index of nodes, ascending without repeats, each in 0 ...
  // nodeCount - 1 (nodeCount >= 1).
  NodeEntries(const std::vector<int32_t>& nodes, int64_t nodeCount);

  // The entry of node in nodes, the list the index was made of (unchanged
  // since), or -1 when the list does not hold it (node < 0 or past the
  // grid included). The index holds no reference to the list, so that it
  // can be copied and moved with it.
  long entryOf(const std::vector<int32_t>& nodes, int32_t node) const;

private:
  // Buckets of 2^shift_ consecutive node numbers, about as many as the
  // list's entries: starts_[b] is the first entry whose node lies in
  // bucket b or later, starts_.back() the list's size.
  int shift_ = 0;
  std::vector<int32_t> starts_;
};

}  // namespace borehole
