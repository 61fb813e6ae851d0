// The slice table: what the project file says about each slice, in the form
// the rest of the program uses (names copied, colours as intensities).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "project/get_projectFile.h"
#include "core/input_error.h"

namespace borehole {

struct SliceTable {
  std::string projectPath;
  int numberLayers = 0;  // slice count n, read by the display
  int numLayers = 0;     // the same n, read by the extraction
  std::vector<std::string> slName;
  // Colour components as intensities: the written integer / 256, so 255
  // gives 255/256 and only 256 gives 1.0; not clamped.
  std::vector<float> red, green, blue;
  // The components as the project file writes them.
  std::vector<std::array<int32_t, 3>> colourWritten;
  // Grid paths, pointing into the project reader's text: the reader must
  // outlive every use of them.
  std::vector<const char*> gridPaths;
  std::vector<int> sliceLines;  // each slice line's number, for messages
  double prjParams[3] = {0, 0, 0};  // location X, location Y, vertical scale
  // The project file's slips that the run goes on after, for the program
  // to print.
  std::vector<InputWarning> warnings;
};

// An intensity from a written colour component: component / 256.
float colourIntensity(int32_t component);

// Fills the table from a parsed project reader.
SliceTable buildSliceTable(const getProjectFile& project);

// Reads and parses the project file at path into reader and returns its
// table. Throws InputError.
SliceTable loadProject(const char* path, getProjectFile& reader);

}  // namespace borehole
