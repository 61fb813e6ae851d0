// Wells in tables as spreadsheets save them: paths (MD and positions) or
// deviation surveys (MD, inclination and azimuth), and the heads of surveys.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sites/well_path.h"
#include "sites/wells/csv_table.h"
#include "sites/wells/well_text.h"

namespace borehole {

// Whether line, the first of a file that is neither blank nor a '#' line,
// is the header of a table of wells: it splits into fields, and names a
// column md, or well, name or id.
bool isWellTableHeader(std::string_view line);

// Whether every well's records of a table lie together, the lines of its
// text taken one at a time: then a well is whole as soon as the next well's
// first record comes. A table that does not read (a malformed record, a
// header without a well column) counts as mixed, so that it is read, and
// refused, as any mixed table is. It counts each well's records as well.
class TableRuns {
public:
  explicit TableRuns(const std::string& label) : table_(label) {}
  void take(std::string_view line, int n);
  bool together() const { return !broken_ && !mixed_ && !table_.recordOpen(); }
  // The number of records of the well named name, as far as the table
  // reads: what the reader may reserve for its stations.
  std::size_t records(const std::string& name) const;

private:
  CsvTable table_;
  std::size_t name_ = CsvTable::kNone;
  bool broken_ = false;
  bool mixed_ = false;
  std::string current_;  // the well whose records come now
  std::size_t run_ = 0;  // its records in the run being read
  std::unordered_map<std::string, std::size_t> records_;  // of each well, but the run
};

// Reads the wells of a table, as readWellFile describes the layout, its
// lines taken one at a time, and hands each to visit in the order their
// first records come; a well's records need not be together. runs has
// taken the whole table before. When together (as runs finds it) each well is handed on as soon as the next one
// begins, and only one stands in memory; otherwise all are kept until the
// end. A survey's wells take their heads from heads; a table that names
// both x and y, and inc and azi, is read as a path. Throws
// InputError(label, line, ...) for a missing column (naming the columns
// that would do), an empty well name, a number that is not finite, a kb
// that changes within a well, a survey's MD below 0 or inclination outside
// 0 ... 180, a survey without heads or a well without a head there, and the
// rule of every well's stations. Of a table whose wells lie together, a
// well is refused for its stations' order or its head before the next is
// read; of a mixed one, after every record.
class TableReader {
public:
  TableReader(const std::string& label, const WellHeads* heads, const TableRuns& runs,
              std::function<void(const WellPath&)> visit);
  void take(std::string_view line, int n);
  void finish();

private:
  // Where the depth of a path's station comes from: the first of z, tvdss,
  // and tvd with kb that the header names.
  struct PathColumns {
    std::size_t x, y;
    std::size_t z, tvdss, tvd, kb;
  };

  void begin();
  void takePath(WellPath& well);
  void takeSurvey(WellPath& well);
  WellPath& wellOf(std::string_view name);
  void finishWell(WellPath& well) const;

  CsvTable table_;
  const WellHeads* heads_;
  const TableRuns& runs_;
  bool together_;
  std::function<void(const WellPath&)> visit_;
  bool begun_ = false;
  bool survey_ = false;
  std::size_t name_ = CsvTable::kNone, md_ = CsvTable::kNone;
  std::size_t inc_ = CsvTable::kNone, azi_ = CsvTable::kNone;
  PathColumns path_{};
  // Wells together: the one being read, handed on when the next begins.
  WellPath current_;
  bool hasCurrent_ = false;
  // Wells mixed: every well, in the order their first records come.
  std::vector<WellPath> wells_;
  std::unordered_map<std::string, std::size_t> index_;
};

// The heads of a table with columns well (or name, id), x, y and kb. Throws
// InputError(text.label, line, ...) for a missing column, an empty well
// name, a number that is not finite, a well given twice, a table of no head.
WellHeads readHeadTable(const WellText& text);

}  // namespace borehole
