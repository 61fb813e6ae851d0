/*
 * Registers the picture options and turns --along text into section points. alongPoints splits the
 * text on colons. If every part is an X,Y it leaves the whole text to parseAlong; otherwise it
 * looks each name up among the heads of the wells read from the files. Any failure is reported and
 * returned as an exit status.
 */
#include "log_pictures.h"

#include <string_view>

#include "core/input_error.h"
#include "core/text_file.h"
#include "core/text_format.h"
#include "sites/along.h"
#include "sites/locations.h"

namespace borehole {

void addPictureOptions(CLI::App& app, PictureOptions& options) {
  // The unit is only printed beside the captions; no value is converted.
  app.add_option("--units", options.units,
                 "svg: the unit of the map and the values, m or ft, printed beside a "
                 "section's axis captions (nothing is converted)")
      ->check(CLI::IsMember({"m", "ft"}))
      ->type_name("UNIT");
  app.add_option("--panels", options.panels,
                 "svg of many locations: shared (the default), every panel on one vertical "
                 "scale and datum, so that a value stands at one height in all; own: each "
                 "panel hung from its own first value")
      ->check(CLI::IsMember({"shared", "own"}))
      ->type_name("HANG");
}

std::optional<int> alongPoints(const std::string& text, const std::vector<std::string>& files,
                               const std::string& headsFile, PictureOptions& options,
                               std::vector<Location>& points,
                               const std::function<void(const std::string&)>& report) {
  // Splits on each colon, keeping empty parts: "1,2:A:" gives "1,2", "A" and "".
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos
                                                                  : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  bool named = false;
  for (const std::string& part : parts) {
    const auto site = parseSite(part);
    // A run counts as named when any non-empty part is not an unnamed X,Y.
    named = named || (!part.empty() && (!site || !site->name.empty()));
  }
  // The wells are read whenever files are given, even if no name is looked up, so options.wells
  // holds them for the picture.
  if (!files.empty()) {
    try {
      std::optional<WellHeads> heads;
      if (!headsFile.empty()) heads = readHeadFile(headsFile.c_str(), headsFile);
      WellFiles wells(files, heads ? &*heads : nullptr);
      wells.each([&options](const WellPath& well) { options.wells.push_back(well); });
    } catch (const InputError& e) {
      report(e.what());
      return 1;
    }
  }
  // With no names the whole text goes to parseAlong, which does its own checking.
  if (!named) {
    try {
      points = parseAlong(text);
    } catch (const InputError& e) {
      report("--along: " + e.message());
      return 2;
    }
    return std::nullopt;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto site = parseSite(parts[i]);
    if (site && site->name.empty()) {
      points.push_back({site->x, site->y});
      continue;
    }
    if (files.empty()) {
      report("--along: point " + std::to_string(i + 1) + " " + quotedExcerpt(parts[i]) +
             " is no X,Y; a well's name stands for its head only with --wells");
      return 2;
    }
    const WellPath* found = nullptr;
    // The first well with that name wins.
    for (const WellPath& well : options.wells) {
      if (well.name == parts[i]) {
        found = &well;
        break;
      }
    }
    if (found == nullptr) {
      report("--along: point " + std::to_string(i + 1) + " " + quotedExcerpt(parts[i]) +
             " is neither X,Y nor the name of a well of --wells");
      return 2;
    }
    // A name stands for its well's head.
    points.push_back({found->headX, found->headY});
  }
  // Only the named path checks for two points here.
  if (points.size() < 2) {
    report("--along: expected at least two points as X1,Y1:X2,Y2, found " +
           std::to_string(points.size()));
    return 2;
  }
  return std::nullopt;
}

SectionWords sectionWords(const PictureOptions& options, double spacing) {
  return {options.units, coordinateDecimals(spacing)};
}

}  // namespace borehole
