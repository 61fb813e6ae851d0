// The realisations of an ensemble: which ones a list names (0-99, 0,3,7-9),
// and each one's project, its grid paths' {r} replaced by its number.
#pragma once

#include <string>
#include <vector>

#include "project/project.h"

namespace borehole {

// What a grid path holds where each realisation's number goes.
constexpr const char* kRealisationField = "{r}";

// The most realisations a list may name: a run holds a value of each per
// record, and a list that names more is taken for a slip.
constexpr std::size_t kMostRealisations = 1000000;

// The realisations of list, in the order it names them: numbers and ranges
// A-B (A <= B, both included) separated by commas, blanks around each
// allowed; each number a whole number of digits, 0 to 999999999. Throws
// InputError (no file, line 0) for an empty item, a number that is none or
// too large, a range that runs backward, a realisation named twice, or more
// than kMostRealisations in all.
std::vector<int> parseRealisations(const std::string& list);

// path with each {r} replaced by realisation's decimal number.
std::string realisationPath(const std::string& path, int realisation);

// Whether some slice's grid path of project holds {r}.
bool hasRealisationField(const Project& project);

// project as realisation reads it: each slice's grid path by
// realisationPath; the rest as it is.
Project realisationProject(const Project& project, int realisation);

}  // namespace borehole
