// A project as the library passes it on: its slices in the order the file
// lists them, the location, the vertical scale, the sense its values line
// declares and the slips the reader noted. Made once from the project reader; owns copies of everything, so
// the reader may go once it is made.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "core/lattice.h"
#include "core/value_sense.h"
#include "project/get_projectFile.h"

namespace borehole {

// One surface of the stack.
struct Slice {
  std::string name;
  std::string gridPath;  // as written, taken from the working directory
  std::array<int32_t, 3> colour{};  // red, green, blue as written
  int line = 0;  // the slice line's 1-based number, for messages
};

struct Project {
  std::string path;  // as given, for messages
  std::vector<Slice> slices;
  Location location;
  double verticalScale = 0;  // value units per drawing unit
  // Which way the values run, as the file's values line declares; none
  // without one. A run takes it through senseOf.
  std::optional<ValueSense> declaredSense;
  // The file's slips that the run goes on after, for the program to say.
  std::vector<InputWarning> warnings;

  int sliceCount() const { return static_cast<int>(slices.size()); }
  const Slice& slice(int k) const { return slices[static_cast<std::size_t>(k)]; }
};

// An intensity from a written colour component: component / 256, so 255
// gives 255/256 and only 256 gives 1.0; not clamped.
float colourIntensity(int32_t component);
// A slice's colour as intensities: red, green, blue.
std::array<float, 3> colourOf(const Slice& slice);

// The project a parsed reader holds.
Project projectOf(const getProjectFile& reader);

// Reads and parses the project file at path. Throws InputError.
Project loadProject(const std::string& path);

// The sense a run reads project's values in: given (a command line's
// --values) when there is one, else the project's declaration, else
// elevation.
ValueSense senseOf(const Project& project, std::optional<ValueSense> given);

// "slice k 'NAME'", as messages name a slice.
std::string sliceName(const Project& project, int k);
// " (slice k 'NAME', listed on line L of PROJECT)", for messages that
// concern slice k.
std::string sliceLabel(const Project& project, int k);

}  // namespace borehole
