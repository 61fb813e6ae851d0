// The project file reader: which grids make the column, their names and
// colours, the borehole location, the vertical scale and, when the file
// says so, which way the values run.
//
// Layout: a count line; that many slice lines "LEAD PATH NAME (R,G,B)"
// (fields separated by one space, empty lines allowed between them); then the
// location X, the location Y and the vertical scale on one line each; then,
// optionally, the values line "values depth" or "values elevation" (either
// word in any case, spaces around them). The text ends at the first TAB; CR
// LF reads as LF. At most 64 MiB.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "core/text_file.h"
#include "core/value_sense.h"

namespace borehole {

// One slice line's fields; path and name point into the reader's text.
struct ProjectSlice {
  char* path = nullptr;
  char* name = nullptr;
  std::array<int32_t, 3> rgb{};
  int line = 0;  // the slice line's 1-based number
};

class getProjectFile {
public:
  getProjectFile() = default;
  getProjectFile(const getProjectFile&) = delete;
  getProjectFile& operator=(const getProjectFile&) = delete;

  // Remembers the path; the caller keeps it alive until getLinesProjectFile.
  void setFile(const char* path);

  // Loads the project text. Throws InputError when the file cannot be read
  // or holds more than kTextFileLimit bytes.
  void getLinesProjectFile();
  // In place of getLinesProjectFile: the text of a project already in
  // memory, taken as a file's would be (TAB cut, CR LF). setFile names it.
  void setText(const char* data, std::size_t size);

  // Parses the text, cutting its fields in place. Throws InputError (file,
  // line, message) for: no count on line 1, a count below 1 or beyond the
  // 32-bit range, a NUL byte or a line that ends in CR alone (a CR that no
  // LF follows) anywhere in the text, a file (or a text cut at a
  // TAB) that ends before the slice lines are complete, an empty grid path
  // (two spaces after the leading field), a colour that lacks a component
  // or its ')' up to the end of the file, a colour component beyond the
  // 32-bit range, a missing number line or one without a number, a
  // location that is not finite, a vertical scale that is 0 or not finite.
  // Other departures from the layout are walked over as they come; those
  // that are likely slips are noted as warnings (getWarnings):
  // - a slice line of more than four fields (a space in a name or a path);
  // - a colour component that holds no number (it reads 0);
  // - a colour that runs on to a later line (a component or ')' missing);
  // - text after a colour's ')' (ignored: the next slice line, or the
  //   number lines, begin on the next line);
  // - a number line that holds more than its number;
  // - a line after the slice lines that looks like a slice line, as when
  //   the count is too small (said once);
  // - a values line that declares no sense: on the line after the vertical
  //   scale, one or two words (split at spaces, ':' and '=') of which the
  //   first is "value" or "values", in any case, that are not a values
  //   line ("values dpeth", "values: depth", "values"); it is ignored;
  // - a values line further down, which declares nothing (said once).
  // Any other text after the vertical scale is read by nothing.
  void analyzeProjectFileContent();

  // The slips of the last parse, in the order of their lines.
  const std::vector<InputWarning>& getWarnings() const { return warnings; }

  // Accessors, valid after the parse; i in 0 ... getNumberSlices() - 1,
  // not tested.
  int getNumberSlices() const { return numberSlices; }
  // Points into the reader's text; valid while the reader lives and reads
  // no other file.
  char* getPathFileSlice(int i) const { return slices[idx(i)].path; }
  std::string getNameSlice(int i) const { return slices[idx(i)].name; }
  int getRed(int i) const { return slices[idx(i)].rgb[0]; }
  int getGreen(int i) const { return slices[idx(i)].rgb[1]; }
  int getBlue(int i) const { return slices[idx(i)].rgb[2]; }
  // Writes location X, location Y and the vertical scale, in that order.
  void getProjectionParams(double* params) const;
  // The sense the values line declares; none without one.
  std::optional<ValueSense> getDeclaredSense() const { return declaredSense; }

  // The path given to setFile, for messages.
  const char* getFilePath() const { return filePath; }
  // The 1-based line of slice i's slice line, for messages.
  int getSliceLine(int i) const { return slices[idx(i)].line; }

private:
  static std::size_t idx(int i) { return static_cast<std::size_t>(i); }

  const char* filePath = nullptr;
  int32_t numberSlices = 0;
  std::string fileContent;
  TextInfo textInfo;
  std::vector<InputWarning> warnings;
  std::vector<ProjectSlice> slices;
  double projectionParams[3] = {0.0, 0.0, 0.0};
  std::optional<ValueSense> declaredSense;
};

}  // namespace borehole
