/*
 * Builds the SliceTable from a parsed project reader. Names and written colours are copied, and
 * the colours are also turned into intensities. Grid paths stay pointers into the reader's text,
 * so loadProject takes the reader from the caller rather than making its own.
 */
#include "project/slice_table.h"

namespace borehole {

float colourIntensity(int32_t component) {
  return static_cast<float>(static_cast<double>(component) / 256.0);
}

SliceTable buildSliceTable(const getProjectFile& project) {
  SliceTable table;
  table.projectPath = project.getFilePath();
  table.numberLayers = project.getNumberSlices();
  table.numLayers = table.numberLayers;
  const auto n = static_cast<std::size_t>(table.numberLayers);
  table.slName.reserve(n);
  for (int i = 0; i < table.numberLayers; ++i) {
    table.gridPaths.push_back(project.getPathFileSlice(i));
    table.slName.push_back(project.getNameSlice(i));
    const std::array<int32_t, 3> rgb = {project.getRed(i), project.getGreen(i),
                                        project.getBlue(i)};
    table.colourWritten.push_back(rgb);
    table.red.push_back(colourIntensity(rgb[0]));
    table.green.push_back(colourIntensity(rgb[1]));
    table.blue.push_back(colourIntensity(rgb[2]));
    table.sliceLines.push_back(project.getSliceLine(i));
  }
  // The reader writes straight into the table's array.
  project.getProjectionParams(table.prjParams);
  table.warnings = project.getWarnings();
  return table;
}

SliceTable loadProject(const char* path, getProjectFile& reader) {
  reader.setFile(path);
  reader.getLinesProjectFile();
  reader.analyzeProjectFileContent();
  return buildSliceTable(reader);
}

}  // namespace borehole
