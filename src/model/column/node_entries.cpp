#include "model/column/node_entries.h"

#include <algorithm>

namespace borehole {

NodeEntries::NodeEntries(const std::vector<int32_t>& nodes, int64_t nodeCount) {
  // The smallest bucket that keeps the buckets no more than twice the
  // entries: a list that holds most of a grid gets one node per bucket, and
  // its entries are found without a search.
  const int64_t most = std::max<int64_t>(2 * static_cast<int64_t>(nodes.size()), 1);
  while ((nodeCount >> shift_) > most) ++shift_;
  const int64_t buckets = ((nodeCount - 1) >> shift_) + 1;
  starts_.resize(static_cast<std::size_t>(buckets) + 1);
  std::size_t entry = 0;
  for (int64_t b = 0; b <= buckets; ++b) {
    while (entry < nodes.size() && (int64_t{nodes[entry]} >> shift_) < b) ++entry;
    starts_[static_cast<std::size_t>(b)] = static_cast<int32_t>(entry);
  }
}

long NodeEntries::entryOf(const std::vector<int32_t>& nodes, int32_t node) const {
  if (node < 0) return -1;
  const auto bucket = static_cast<std::size_t>(node >> shift_);
  if (bucket + 1 >= starts_.size()) return -1;
  const int32_t* first = nodes.data() + starts_[bucket];
  const int32_t* last = nodes.data() + starts_[bucket + 1];
  // Most buckets hold an entry or two; a crowded one is searched.
  const int32_t* it = last - first <= 8 ? std::find(first, last, node)
                                        : std::lower_bound(first, last, node);
  if (it == last || *it != node) return -1;
  return it - nodes.data();
}

}  // namespace borehole
