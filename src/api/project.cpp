/*
 * Implements the public Project. The constructor loads the project from a path and settles the
 * value sense once, either from the values option or through senseOf; the accessors then only read
 * the Impl it holds. The free name lists are each built on their first call and kept in a
 * function-local static, so every later call returns the same vector. Each list's order is the
 * order its enum values are written in here.
 */
#include "virtual_borehole/project.h"

#include "api/project_impl.h"
#include "render/log/csv_columns.h"
#include "render/log/wide_log.h"

namespace virtual_borehole {

const std::vector<std::string>& fieldNames() {
  static const std::vector<std::string> names = borehole::locationFields(true);
  return names;
}

const std::vector<std::string>& statusNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> words;
    for (const auto s : {borehole::SliceStatus::ok, borehole::SliceStatus::blank,
                         borehole::SliceStatus::crossing, borehole::SliceStatus::outside}) {
      words.emplace_back(borehole::statusName(s));
    }
    return words;
  }();
  return names;
}

const std::vector<std::string>& wellStatusNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> words;
    for (const auto s : {borehole::WellStatus::ok, borehole::WellStatus::above,
                         borehole::WellStatus::below, borehole::WellStatus::outside,
                         borehole::WellStatus::blank}) {
      words.emplace_back(borehole::wellStatusName(s));
    }
    return words;
  }();
  return names;
}

Project::Project(const std::string& path, ProjectOptions options)
    : impl_(std::make_unique<Impl>()) {
  impl_->project = borehole::loadProject(path);
  impl_->options = options;
  std::optional<borehole::ValueSense> given;
  // Without the values option, given stays empty and senseOf picks the sense alone.
  if (options.values) {
    given = *options.values == Values::depth ? borehole::ValueSense::depth
                                             : borehole::ValueSense::elevation;
  }
  impl_->sense = borehole::senseOf(impl_->project, given);
}

// Defaulted here, where Impl is a complete type, as unique_ptr needs for its destructor and move
// assignment.
Project::~Project() = default;
// A moved-from Project holds a null impl_, so its accessors must not be called after the move.
Project::Project(Project&&) noexcept = default;
Project& Project::operator=(Project&&) noexcept = default;

const std::string& Project::path() const { return impl_->project.path; }
const ProjectOptions& Project::options() const { return impl_->options; }
Values Project::values() const {
  return impl_->sense == borehole::ValueSense::depth ? Values::depth : Values::elevation;
}
std::size_t Project::sliceCount() const { return impl_->project.slices.size(); }
const borehole::Project& Project::project() const { return impl_->project; }

std::vector<SliceInfo> Project::slices() const {
  std::vector<SliceInfo> slices;
  for (const borehole::Slice& s : impl_->project.slices) {
    slices.push_back({s.name, s.gridPath, s.colour});
  }
  return slices;
}

std::vector<std::string> Project::warnings() const {
  std::vector<std::string> texts;
  for (const borehole::InputWarning& w : impl_->project.warnings) texts.push_back(w.text());
  return texts;
}

std::vector<std::string> Project::wideSliceNames() const {
  return borehole::wideSliceNames(impl_->project);
}

}  // namespace virtual_borehole
