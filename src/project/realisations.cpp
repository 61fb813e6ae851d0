/*
 * Expands a comma-separated realisation list into numbers in the order they are listed, and
 * rewrites a project's grid paths with a realisation's number. parseRealisations cuts the list at
 * commas and hands each side of a dash to numberOf. One set spans all items, so a number repeated
 * anywhere in the list is caught.
 */
#include "project/realisations.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "core/input_error.h"

namespace borehole {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // An all-blank string has no first non-blank character, so it trims to empty.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A realisation's number: digits only, at most nine of them.
int numberOf(const std::string& text, const std::string& item) {
  const std::string digits = trimmed(text);
  const bool allDigits =
      !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                     [](char c) { return c >= '0' && c <= '9'; });
  if (!allDigits) {
    throw InputError("", 0, "expected a realisation's number or a range A-B, found '" + item + "'");
  }
  // Nine digits stay within int, so stoi below cannot overflow; leading zeros pass, and "007"
  // gives 7.
  if (digits.size() > 9) {
    throw InputError("", 0, "realisation " + digits + " is beyond the largest, 999999999");
  }
  return std::stoi(digits);
}

}  // namespace

std::vector<int> parseRealisations(const std::string& list) {
  std::vector<int> numbers;
  std::unordered_set<int> seen;
  std::size_t start = 0;
  while (true) {
    // Without a further comma the item runs to the end of the list, and comma equal to the list's
    // size ends the loop below.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = trimmed(list.substr(start, comma - start));
    // A leading, trailing or doubled comma, and an empty list, all reach this throw.
    if (item.empty()) {
      throw InputError("", 0, "expected a realisation's number or a range A-B between commas, "
                              "found nothing");
    }
    // Only the first dash splits the item: "3-" and "-3" leave an empty side, "1-2-3" leaves a
    // side with a dash, and numberOf refuses each.
    const std::size_t dash = item.find('-');
    const int first = numberOf(item.substr(0, dash), item);
    const int last = dash == std::string::npos ? first : numberOf(item.substr(dash + 1), item);
    if (last < first) {
      throw InputError("", 0, "the range " + item + " runs backward: write it " +
                                  std::to_string(last) + "-" + std::to_string(first));
    }
    // Checked before the range is listed, so that 0-999999999 costs nothing.
    if (numbers.size() + static_cast<std::size_t>(last - first) + 1 > kMostRealisations) {
      throw InputError("", 0, "the list names more than " + std::to_string(kMostRealisations) +
                                  " realisations");
    }
    for (int r = first; r <= last; ++r) {
      // For example, "1-3,2" lists 1, 2 and 3, then fails on the second 2.
      if (!seen.insert(r).second) {
        throw InputError("", 0, "realisation " + std::to_string(r) +
                                    " is named twice: each counts once in the statistics");
      }
      numbers.push_back(r);
    }
    if (comma == list.size()) return numbers;
    start = comma + 1;
  }
}

std::string realisationPath(const std::string& path, int realisation) {
  const std::string number = std::to_string(realisation);
  const std::size_t fieldSize = std::strlen(kRealisationField);
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = path.find(kRealisationField); at != std::string::npos;
       at = path.find(kRealisationField, from)) {
    // Example: "grids/{r}/top_{r}.grd" with 12 gives "grids/12/top_12.grd". The search resumes
    // past each replaced field, and a path without {r} comes back unchanged.
    result.append(path, from, at - from);
    result += number;
    from = at + fieldSize;
  }
  result.append(path, from, std::string::npos);
  return result;
}

bool hasRealisationField(const Project& project) {
  return std::any_of(project.slices.begin(), project.slices.end(), [](const Slice& slice) {
    return slice.gridPath.find(kRealisationField) != std::string::npos;
  });
}

Project realisationProject(const Project& project, int realisation) {
  Project result = project;
  for (Slice& slice : result.slices) slice.gridPath = realisationPath(slice.gridPath, realisation);
  return result;
}

}  // namespace borehole
