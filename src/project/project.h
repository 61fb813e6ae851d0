// A project as the library passes it on: its slices in the order the file
// lists them, the location, the vertical scale and the slips the reader
// noted. Made once from the project reader; owns copies of everything, so
// the reader may go once it is made.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "core/lattice.h"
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

// "slice k 'NAME'", as messages name a slice.
std::string sliceName(const Project& project, int k);
// " (slice k 'NAME', listed on line L of PROJECT)", for messages that
// concern slice k.
std::string sliceLabel(const Project& project, int k);

}  // namespace borehole
