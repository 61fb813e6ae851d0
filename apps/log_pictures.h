// The log's options for its pictures (--format svg): the unit the axes are
// captioned in, how the column's panels hang, and a section's line drawn
// through wells by name.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/lattice.h"
#include "frame/section_frame.h"
#include "sites/well_path.h"

namespace borehole {

struct PictureOptions {
  std::string units;              // --units: "m", "ft", or empty
  std::string panels = "shared";  // --panels: shared or own
  // With --along and --wells: every well of the files, for its head and
  // its mark on the section.
  std::vector<WellPath> wells;
};

void addPictureOptions(CLI::App& app, PictureOptions& options);

// The points of --along text, each X,Y or a well's name, the names taken
// at the heads of the wells of files (readable with the heads table,
// when given). Names are looked up only when some point is not X,Y; the
// wells read are kept in options.wells, and every well is kept where files
// are given at all. Returns the exit status when the run ends here: 2 for
// a name without --wells or one no well has, 1 for a well file that cannot
// be read; report says why.
std::optional<int> alongPoints(const std::string& text, const std::vector<std::string>& files,
                               const std::string& headsFile, PictureOptions& options,
                               std::vector<Location>& points,
                               const std::function<void(const std::string&)>& report);

// The words of a section's picture: the unit, and coordinates to the
// decimals a grid of spacing needs.
SectionWords sectionWords(const PictureOptions& options, double spacing);

}  // namespace borehole
