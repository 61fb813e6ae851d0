// The entry of a node among the nodes a run read, however they lie.
#include "model/column/node_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace borehole {
namespace {

TEST(NodeEntries, FindsEveryListedNodeAndNoOther) {
  struct Case {
    const char* what;
    std::vector<int32_t> nodes;
    int64_t nodeCount;
  };
  std::vector<int32_t> every(1000), sparse, crowded;
  for (int32_t i = 0; i < 1000; ++i) every[static_cast<std::size_t>(i)] = i;
  for (int32_t i = 0; i < 50; ++i) sparse.push_back(i * 199'999 + 7);
  // A thousand nodes side by side in a grid of 100 million: most buckets
  // are empty, and one holds them all.
  for (int32_t i = 0; i < 1000; ++i) crowded.push_back(50'000'000 + i);
  // Pairs far apart: buckets of two, looked through in turn.
  std::vector<int32_t> pairs;
  for (int32_t i = 0; i < 100; ++i) pairs.insert(pairs.end(), {i * 1'000'000, i * 1'000'000 + 1});
  const Case cases[] = {
      {"every node", every, 1000},
      {"spread over ten million", sparse, 10'000'000},
      {"crowded", crowded, 100'000'000},
      {"pairs", pairs, 100'000'000},
      {"the last node", {0, 99'999'999}, 100'000'000},
      {"one", {5}, 6},
      {"none", {}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NodeEntries index(c.nodes, c.nodeCount);
    for (std::size_t e = 0; e < c.nodes.size(); ++e) {
      ASSERT_EQ(index.entryOf(c.nodes, c.nodes[e]), static_cast<long>(e));
      // The nodes beside a listed one that the list lacks.
      for (const int32_t beside : {c.nodes[e] - 1, c.nodes[e] + 1}) {
        const bool listed = (e > 0 && c.nodes[e - 1] == beside) ||
                            (e + 1 < c.nodes.size() && c.nodes[e + 1] == beside);
        if (!listed) {
          EXPECT_EQ(index.entryOf(c.nodes, beside), -1) << beside;
        }
      }
    }
    EXPECT_EQ(index.entryOf(c.nodes, -1), -1);
    EXPECT_EQ(index.entryOf(c.nodes, static_cast<int32_t>(c.nodeCount)), -1);
  }
  EXPECT_EQ(NodeEntries().entryOf({}, 0), -1);
}

}  // namespace
}  // namespace borehole
