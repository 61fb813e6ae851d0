// The grid file reader: one gridded surface, numberCols x numberRows nodes
// over a rectangle, one value per node.
//
// Layout: line 1 is not read; the next four lines that hold more than spaces
// give the column and row counts, xMin xMax, yMin yMax and zMin zMax; then
// numberCols x numberRows values, row by row from yMin, each row from xMin,
// separated by any run of spaces, commas and line breaks. The text ends at
// the first TAB; CR LF reads as LF. The rules live in grid/surfer_text/
// (header, fields), which the streaming scan shares.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text_file.h"

namespace borehole {

class getGRID {
public:
  getGRID() = default;
  getGRID(const getGRID&) = delete;
  getGRID& operator=(const getGRID&) = delete;

  // Remembers the path; the caller keeps it alive until getPointsFromFile.
  void setFile(const char* path);

  // Loads the grid text in one read. Throws InputError when the file cannot
  // be opened or read.
  void getPointsFromFile();
  // In place of getPointsFromFile: the text of a grid already in memory,
  // taken as a file's would be (TAB cut, CR LF). setFile names it.
  void setText(const char* data, std::size_t size);

  // Parses the text and replaces the counts, the extent and the nodes.
  // Node k = row * numberCols + column lies at
  //   x = column * (xMax - xMin) / (numberCols - 1) + xMin,
  //   y = row * (yMax - yMin) / (numberRows - 1) + yMin,
  // and on a grid of one column (row) every node lies at xMin (yMin).
  // Throws InputError (path, line, message) when a header line lacks one of
  // its numbers, a count is negative or beyond the 32-bit range, the node
  // count is beyond the 32-bit range or cannot be allocated, a line of the
  // header or a value field is longer than 1 MiB, or the text holds fewer
  // values than the header announces. Zero columns or rows give a grid of
  // no nodes.
  void analyze_file_content();

  int getNumberPoints() const { return numberPoints; }
  int getNumberCols() const { return numberCols; }
  int getNumberRows() const { return numberRows; }
  // Copies every node's x, y and value; each array holds getNumberPoints().
  void getPoints(double* x, double* y, double* z) const;
  // Writes xMin, xMax, yMin, yMax, zMin, zMax, in that order.
  void getBoundaries(double* bounds) const;
  // The value of node k, 0 <= k < getNumberPoints(), not tested.
  double getValue(int k) const { return pointsZ[static_cast<std::size_t>(k)]; }
  const char* getFilePath() const { return filePath; }

private:
  void allocateNodes();
  void parseValues(std::size_t pos);

  const char* filePath = nullptr;
  int32_t numberPoints = 0;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
  // Node X and Y follow from the counts and the extent (see
  // analyze_file_content), so getPoints computes them and only the values
  // are stored: a large grid costs a third of the memory.
  std::unique_ptr<double[]> pointsZ;
  int32_t numberCols = 0;
  int32_t numberRows = 0;
  TextBuffer fileContent;
  TextInfo textInfo;
  std::size_t allocated = 0;  // values pointsZ holds room for
};

}  // namespace borehole
