// The project file reader: which grids make the column, their names and
// colours, the borehole location and the vertical scale.
//
// Layout: a count line; that many slice lines "LEAD PATH NAME (R,G,B)"
// (fields separated by one space, empty lines allowed between them); then the
// location X, the location Y and the vertical scale on one line each. The text
// ends at the first TAB; CR LF reads as LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace borehole {

class getProjectFile {
public:
  getProjectFile() = default;
  getProjectFile(const getProjectFile&) = delete;
  getProjectFile& operator=(const getProjectFile&) = delete;

  // Remembers the path; the caller keeps it alive until getLinesProjectFile.
  void setFile(const char* path);

  // Loads the project text. Throws InputError when the file cannot be read.
  void getLinesProjectFile();
  // In place of getLinesProjectFile: the text of a project already in
  // memory, taken as a file's would be (TAB cut, CR LF). setFile names it.
  void setText(const char* data, std::size_t size);

  // Parses the text, cutting its fields in place. Throws InputError (file,
  // line, message) for: no count on line 1, a count below 1 or beyond the
  // 32-bit range, a file that ends before the slice lines are complete, a
  // colour component beyond the 32-bit range, a missing number line or one
  // without a number, a location that is not finite, a vertical scale that
  // is 0 or not finite. Other departures from the layout are walked over as
  // they come and show up later, as a grid path that cannot be opened.
  void analyzeProjectFileContent();

  // Accessors, valid after the parse; i in 0 ... getNumberSlices() - 1,
  // not tested.
  int getNumberSlices() const { return numberSlices; }
  // Points into the reader's text; valid while the reader lives and reads
  // no other file.
  char* getPathFileSlice(int i) const { return slicePaths[idx(i)]; }
  std::string getNameSlice(int i) const { return sliceNames[idx(i)]; }
  int getRed(int i) const { return sliceRed[idx(i)]; }
  int getGreen(int i) const { return sliceGreen[idx(i)]; }
  int getBlue(int i) const { return sliceBlue[idx(i)]; }
  // Writes location X, location Y and the vertical scale, in that order.
  void getProjectionParams(double* params) const;

  // The path given to setFile, for messages.
  const char* getFilePath() const { return filePath; }
  // The 1-based line of slice i's slice line, for messages.
  int getSliceLine(int i) const { return sliceLines[idx(i)]; }

private:
  static std::size_t idx(int i) { return static_cast<std::size_t>(i); }

  const char* filePath = nullptr;
  int32_t numberSlices = 0;
  std::string fileContent;
  std::vector<char*> slicePaths;
  std::vector<char*> sliceNames;
  std::vector<int32_t> sliceRed;
  std::vector<int32_t> sliceGreen;
  std::vector<int32_t> sliceBlue;
  double projectionParams[3] = {0.0, 0.0, 0.0};
  std::vector<int> sliceLines;
};

}  // namespace borehole
