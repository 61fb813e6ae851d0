// What a public Project holds, and the helpers its calls share.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/value_sense.h"
#include "grid/read_buffers.h"
#include "model/column/cell_rule.h"
#include "model/column/slice_reading.h"
#include "model/wells/well_record.h"
#include "project/project.h"
#include "virtual_borehole/project.h"

namespace virtual_borehole {

struct Project::Impl {
  borehole::Project project;
  ProjectOptions options;
  borehole::ValueSense sense = borehole::ValueSense::elevation;
};

inline borehole::Method methodOf(Method method) {
  return method == Method::bilinear ? borehole::Method::bilinear : borehole::Method::cell;
}

// The read buffers of one call: the network as the project allows it, and
// the interrupt checked as a grid is read.
inline void prepare(borehole::ReadBuffers& buffers, const ProjectOptions& options,
                    const Interrupt& interrupt) {
  buffers.network = options.allowNetwork;
  if (interrupt) buffers.progress = [interrupt](int64_t) { interrupt(); };
}

// Warnings of a call, each text once, in the order first said.
class Warnings {
public:
  void add(const std::string& text) {
    if (said_.insert(text).second) texts_.push_back(text);
  }
  void add(const std::vector<borehole::InputWarning>& warnings) {
    for (const borehole::InputWarning& w : warnings) add(w.text());
  }
  std::vector<std::string> take() { return std::move(texts_); }

private:
  std::set<std::string> said_;
  std::vector<std::string> texts_;
};

}  // namespace virtual_borehole
