/*
 * Reads every slice's grid through one shared reader and takes each slice's values at chosen nodes
 * for a set of map locations. The constructor loads slice 0 and takes the geometry and point count
 * from it, refusing a grid with no nodes or no area. valuesAt relies on slice 0 still being
 * loaded, takes its values first, then reloads the reader with each later slice. extractColumns
 * places each location, queues five nodes per inside location, fetches them all in one valuesAt
 * call and walks the result five entries at a time.
 */
#include "model/column.h"

#include <sys/stat.h>

#include <cmath>

#include "input/input_error.h"

namespace borehole {
namespace {

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // The trailing slash is kept so a path can be appended directly; with no slash the folder is
  // empty, the joined path equals the given one, and no hint is offered.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ColumnExtractor::ColumnExtractor(const SliceTable& table, getGRID& reader)
    : table_(table), reader_(reader) {
  // The reader must hold a grid before its bounds, counts and point count can be asked for.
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
  // Equal first and last bounds on either axis leave cells of zero size, so such a grid is refused
  // here.
  if (!(geometry_.xMax != geometry_.xMin) || !(geometry_.yMax != geometry_.yMin)) {
    throw InputError(path, 0,
                     "the grid covers no area (X from " +
                         messageNumber(geometry_.xMin) + " to " +
                         messageNumber(geometry_.xMax) + ", Y from " +
                         messageNumber(geometry_.yMin) + " to " +
                         messageNumber(geometry_.yMax) +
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
    // The hint is given only for a relative path, only when joining it to the project's folder
    // gives a different path, and only when that path is a regular file.
    if (path[0] != '/' && beside != path && fileExists(beside)) {
      message += "; a file '" + beside +
                 "' stands beside the project file, but grid paths are taken "
                 "from the working directory: run from the project's folder "
                 "or write the path from here";
    }
    // The rethrow keeps the reader's file and line and adds only the slice label and hint.
    throw InputError(e.file(), e.line(), message);
  }
  try {
    // A separate try, so the path hint is attached only to failures to open or read the file, not
    // to its content.
    reader_.analyze_file_content();
  } catch (const InputError& e) {
    throw InputError(e.file(), e.line(), e.message() + sliceLabel(k));
  }
}

void ColumnExtractor::takeValues(int k, const std::vector<int>& nodes,
                                 const std::vector<bool>& used,
                                 std::vector<double>& out) const {
  out.clear();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const int node = nodes[i];
    const double value = reader_.getValue(node);
    // A value that is not finite at a node the method does not read passes through unchecked and
    // is stored as it is.
    if (used[i] && !std::isfinite(value)) {
      // Nodes are numbered row by row: with ncols 3, node 7 is column 1, row 2.
      const int column = node % geometry_.ncols;
      const int row = node / geometry_.ncols;
      throw InputError(table_.gridPaths[static_cast<std::size_t>(k)], 0,
                       "the value at node " + std::to_string(node) +
                           " (column " + std::to_string(column) + ", row " +
                           std::to_string(row) + ") is " + messageNumber(value) +
                           ", not a finite number" + sliceLabel(k));
    }
    out.push_back(value);
  }
}

std::vector<std::vector<double>> ColumnExtractor::valuesAt(
    const std::vector<int>& nodes, const std::vector<bool>& used) {
  const auto n = static_cast<std::size_t>(table_.numLayers);
  std::vector<std::vector<double>> values(n);
  // Slice 0 is still in the reader from the sizing read.
  takeValues(0, nodes, used, values[0]);
  for (int k = 1; k < table_.numLayers; ++k) {
    readSlice(k);
    // Only the column and row counts are compared with slice 0's; the bounds of later grids are
    // not checked.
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
    takeValues(k, nodes, used, values[static_cast<std::size_t>(k)]);
  }
  return values;
}

Borehole extractColumns(const SliceTable& table, getGRID& reader,
                        const std::vector<Location>& at, Method method) {
  ColumnExtractor extractor(table, reader);
  const GridGeometry& grid = extractor.geometry();
  Borehole borehole{grid, extractor.points_per_slice(), {}};
  std::vector<LocationColumn>& columns = borehole.columns;
  // Per location inside: its cell's node, then its four corners. A value
  // that is not finite is refused where the method uses it.
  std::vector<int> nodes;
  std::vector<bool> used;
  for (const Location& location : at) {
    LocationColumn column{location, findCell(location, grid), {}, {}, {}};
    // Under bilinear, a location whose cell exists but that lies outside the nodes' extent is
    // treated as outside, so none of its nodes are queued.
    if (column.cell && method == Method::bilinear && !withinNodes(location, grid)) {
      column.cell.reset();
    }
    if (column.cell) {
      column.corners = findCorners(location, grid);
      // Each inside location adds five entries, its cell node then its four corners; the used
      // flags mark which entries the method reads, so only those are refused when not finite.
      nodes.push_back(column.cell->nodeIndex);
      used.push_back(method == Method::cell);
      for (const int node : column.corners->nodes) {
        nodes.push_back(node);
        used.push_back(method == Method::bilinear);
      }
    }
    columns.push_back(column);
  }
  const auto values = extractor.valuesAt(nodes, used);
  std::size_t i = 0;
  for (LocationColumn& column : columns) {
    if (!column.cell) continue;
    for (const auto& slice : values) {
      // i indexes the cell node and i + 1 to i + 4 the corners, matching the order they were
      // queued; i advances only for inside locations, as nodes were queued only for them.
      const std::array<double, 4> corners = {slice[i + 1], slice[i + 2], slice[i + 3],
                                             slice[i + 4]};
      column.cornerValues.push_back(corners);
      double value = slice[i];
      if (method == Method::bilinear) {
        // When spanOf rejects the corners, the slice's value becomes kBlankValue instead of an
        // interpolation.
        value = spanOf(corners) ? bilinear(corners, column.corners->fx, column.corners->fy)
                                : kBlankValue;
      }
      column.zValue.push_back(value);
    }
    i += 5;
  }
  return borehole;
}

}  // namespace borehole
