// Map locations given by hand: on the command line as "X,Y", or in a list of
// one location a line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/column.h"

namespace borehole {

// One location from "X,Y" or "X Y" (spaces or TABs around either number and
// around the comma allowed); both numbers by the number rule and finite.
// Anything else, trailing text included: none.
std::optional<Location> parseLocation(const char* first, const char* last);

struct LocationLine {
  Location at;
  int line;  // 1-based, in the list's text
};

// Every location of a list: one a line; blank lines and lines that begin
// with '#' are skipped. Throws InputError naming label and the line for a
// line that is not a location.
std::vector<LocationLine> parseLocationList(const std::string& text,
                                            const std::string& label);

}  // namespace borehole
