// Which way a project's values run: up, as elevations, or down, as depths
// below a level. It decides the sign of every thickness and which way the
// pictures draw the column; the values themselves are shown as the grids
// hold them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace borehole {

enum class ValueSense {
  elevation,  // values grow upward: slice k lies above slice k+1 when greater
  depth,      // values grow downward: slice k lies above slice k+1 when smaller
};

// Both senses, in the order the command lines list them.
constexpr std::array<ValueSense, 2> kValueSenses{ValueSense::elevation, ValueSense::depth};

// The word the command lines give sense: "elevation" or "depth".
constexpr const char* valueSenseName(ValueSense sense) {
  return sense == ValueSense::depth ? "depth" : "elevation";
}

// The sense a command line's word names, or none for any other word (the
// match is exact: no other case, no abbreviation).
inline std::optional<ValueSense> valueSenseNamed(std::string_view word) {
  for (const ValueSense sense : kValueSenses) {
    if (word == valueSenseName(sense)) return sense;
  }
  return std::nullopt;
}

// How each warning that a run's values look like depths read as
// elevations ends, after what was seen: the remedy.
constexpr const char* kSeemDepths = "the grids seem to hold depths; give --values depth";

// How far lower lies below upper, two values of one location: upper -
// lower for elevations, lower - upper for depths. Negative where lower lies
// above upper. Each is one subtraction, so that a thickness of 0 is +0 in
// either sense.
constexpr double downwardDistance(double upper, double lower, ValueSense sense) {
  return sense == ValueSense::depth ? lower - upper : upper - lower;
}

}  // namespace borehole
