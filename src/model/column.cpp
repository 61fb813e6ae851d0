#include "model/column.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>

#include "input/input_error.h"

namespace borehole {
namespace {

// The cell index along one axis, or -1 when the coordinate is outside.
int cellIndex(double v, double vMin, double vMax, int count) {
  if (v == vMax) return count - 1;
  const double cellSize = (vMax - vMin) / count;
  const double quotient = (v - vMin) / cellSize;
  if (!(quotient > -1.0 && quotient < count)) return -1;
  const int index = static_cast<int>(quotient);  // truncation toward zero
  // Rounding may carry a coordinate just inside xMax onto count.
  return index < count ? index : count - 1;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<Cell> findCell(Location at, const GridGeometry& grid) {
  const int column = cellIndex(at.x, grid.xMin, grid.xMax, grid.ncols);
  const int row = cellIndex(at.y, grid.yMin, grid.yMax, grid.nrows);
  if (column < 0 || row < 0) return std::nullopt;
  return Cell{column, row, row * grid.ncols + column};
}

std::string outsideMessage(Location at, const GridGeometry& grid,
                           const std::string& gridPath) {
  // The accepted band reaches one cell beyond the minimum edge.
  auto axis = [](double vMin, double vMax, int count) {
    return number(vMin - (vMax - vMin) / count) + " (excluded) and " +
           number(vMax) + " (included)";
  };
  return "the location (" + number(at.x) + ", " + number(at.y) +
         ") lies outside the grid of " + gridPath + ": X must lie between " +
         axis(grid.xMin, grid.xMax, grid.ncols) + ", Y between " +
         axis(grid.yMin, grid.yMax, grid.nrows);
}

ColumnExtractor::ColumnExtractor(const SliceTable& table, getGRID& reader)
    : table_(table), reader_(reader) {
  readSlice(0);
  double bounds[6];
  reader_.getBoundaries(bounds);
  geometry_ = {bounds[0], bounds[1], bounds[2], bounds[3],
               reader_.getNumberCols(), reader_.getNumberRows()};
  pointsPerSlice_ = reader_.getNumberPoints();
  const char* path = table_.gridPaths[0];
  if (geometry_.ncols == 0 || geometry_.nrows == 0) {
    throw InputError(path, 0,
                     "the grid has no nodes (" +
                         std::to_string(geometry_.ncols) + " columns x " +
                         std::to_string(geometry_.nrows) +
                         " rows), so no column can be taken from it" +
                         sliceLabel(0));
  }
  if (!(geometry_.xMax != geometry_.xMin) || !(geometry_.yMax != geometry_.yMin)) {
    throw InputError(path, 0,
                     "the grid covers no area (X from " +
                         number(geometry_.xMin) + " to " +
                         number(geometry_.xMax) + ", Y from " +
                         number(geometry_.yMin) + " to " +
                         number(geometry_.yMax) +
                         "): the first and last column and row must differ" +
                         sliceLabel(0));
  }
}

std::string ColumnExtractor::sliceLabel(int k) const {
  const auto i = static_cast<std::size_t>(k);
  return " (slice " + std::to_string(k) + " '" + table_.slName[i] +
         "', listed on line " + std::to_string(table_.sliceLines[i]) + " of " +
         table_.projectPath + ")";
}

void ColumnExtractor::readSlice(int k) {
  const char* path = table_.gridPaths[static_cast<std::size_t>(k)];
  try {
    reader_.setFile(path);
    reader_.getPointsFromFile();
  } catch (const InputError& e) {
    std::string message = e.message() + sliceLabel(k);
    // Grid paths are taken from the working directory; the usual slip is a
    // path written relative to the project file.
    const std::string beside = folderOf(table_.projectPath) + path;
    if (path[0] != '/' && beside != path && fileExists(beside)) {
      message += "; a file '" + beside +
                 "' stands beside the project file, but grid paths are taken "
                 "from the working directory: run from the project's folder "
                 "or write the path from here";
    }
    throw InputError(e.file(), e.line(), message);
  }
  try {
    reader_.analyze_file_content();
  } catch (const InputError& e) {
    throw InputError(e.file(), e.line(), e.message() + sliceLabel(k));
  }
}

void ColumnExtractor::takeValues(int k, const std::vector<int>& nodes,
                                 std::vector<double>& out) const {
  out.clear();
  for (const int node : nodes) {
    const double value = reader_.getValue(node);
    if (!std::isfinite(value)) {
      const int column = node % geometry_.ncols;
      const int row = node / geometry_.ncols;
      throw InputError(table_.gridPaths[static_cast<std::size_t>(k)], 0,
                       "the value at node " + std::to_string(node) +
                           " (column " + std::to_string(column) + ", row " +
                           std::to_string(row) + ") is " + number(value) +
                           ", not a finite number" + sliceLabel(k));
    }
    out.push_back(value);
  }
}

std::vector<std::vector<double>> ColumnExtractor::valuesAt(
    const std::vector<int>& nodes) {
  const auto n = static_cast<std::size_t>(table_.numLayers);
  std::vector<std::vector<double>> values(n);
  // Slice 0 is still in the reader from the sizing read.
  takeValues(0, nodes, values[0]);
  for (int k = 1; k < table_.numLayers; ++k) {
    readSlice(k);
    if (reader_.getNumberCols() != geometry_.ncols ||
        reader_.getNumberRows() != geometry_.nrows) {
      throw InputError(
          table_.gridPaths[static_cast<std::size_t>(k)], 0,
          "the grid has " + std::to_string(reader_.getNumberCols()) +
              " columns x " + std::to_string(reader_.getNumberRows()) +
              " rows, but slice 0's grid " + table_.gridPaths[0] + " has " +
              std::to_string(geometry_.ncols) + " x " +
              std::to_string(geometry_.nrows) +
              ": every slice needs the same columns and rows" + sliceLabel(k));
    }
    takeValues(k, nodes, values[static_cast<std::size_t>(k)]);
  }
  return values;
}

Borehole extractColumns(const SliceTable& table, getGRID& reader,
                        const std::vector<Location>& at) {
  ColumnExtractor extractor(table, reader);
  Borehole borehole{extractor.geometry(), extractor.points_per_slice(), {}};
  std::vector<LocationColumn>& columns = borehole.columns;
  std::vector<int> nodes;
  for (const Location& location : at) {
    LocationColumn column{location, findCell(location, extractor.geometry()), {}};
    if (column.cell) nodes.push_back(column.cell->node);
    columns.push_back(column);
  }
  const auto values = extractor.valuesAt(nodes);
  std::size_t i = 0;
  for (LocationColumn& column : columns) {
    if (!column.cell) continue;
    for (const auto& slice : values) column.zValue.push_back(slice[i]);
    ++i;
  }
  return borehole;
}

}  // namespace borehole
