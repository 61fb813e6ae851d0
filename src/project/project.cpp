/*
 * Turns a parsed project reader into a Project that holds string copies of every field, so the
 * reader can be dropped once projectOf returns. It also derives colour intensities, the value
 * sense and the slice labels used in messages.
 */
#include "project/project.h"

namespace borehole {

float colourIntensity(int32_t component) {
  // The division is done in double and narrowed once: 128 gives 0.5, 255 gives about 0.996, and a
  // negative component stays negative.
  return static_cast<float>(static_cast<double>(component) / 256.0);
}

std::array<float, 3> colourOf(const Slice& slice) {
  return {colourIntensity(slice.colour[0]), colourIntensity(slice.colour[1]),
          colourIntensity(slice.colour[2])};
}

Project projectOf(const getProjectFile& reader) {
  Project project;
  project.path = reader.getFilePath();
  const int n = reader.getNumberSlices();
  project.slices.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    project.slices.push_back({reader.getNameSlice(i), reader.getPathFileSlice(i),
                              {reader.getRed(i), reader.getGreen(i), reader.getBlue(i)},
                              reader.getSliceLine(i)});
  }
  double params[3];
  reader.getProjectionParams(params);
  project.location = {params[0], params[1]};
  project.verticalScale = params[2];
  project.declaredSense = reader.getDeclaredSense();
  project.warnings = reader.getWarnings();
  return project;
}

Project loadProject(const std::string& path) {
  // The reader is local to this function; projectOf has copied all it needs before the reader goes
  // out of scope.
  getProjectFile reader;
  reader.setFile(path.c_str());
  reader.getLinesProjectFile();
  reader.analyzeProjectFileContent();
  return projectOf(reader);
}

ValueSense senseOf(const Project& project, std::optional<ValueSense> given) {
  // For example, with given empty and the file declaring depth, the result is depth.
  return given.value_or(project.declaredSense.value_or(ValueSense::elevation));
}

std::string sliceName(const Project& project, int k) {
  // k indexes the slices from 0: slice 2 named Top gives "slice 2 'Top'".
  return "slice " + std::to_string(k) + " '" + project.slice(k).name + "'";
}

std::string sliceLabel(const Project& project, int k) {
  return " (" + sliceName(project, k) + ", listed on line " +
         std::to_string(project.slice(k).line) + " of " + project.path + ")";
}

}  // namespace borehole
