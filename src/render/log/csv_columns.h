// The fields of the log's CSV records, by name, and the runs that print
// only some of them (--columns), in an order of their own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace borehole {

// The field names of a record of locations, in the order the CSV writes
// them: x,y,column,row,node,slice,name,value,thickness,status,low,high,
// thickness_low,thickness_high,id,depth, and distance for a section.
std::vector<std::string> locationFields(bool section);
// The field names of a well's record: well,slice,name,md,x,y,z,direction,
// status,tvd,md_from,md_to.
std::vector<std::string> wellFields();

// The fields of list (names separated by commas, blanks around them
// allowed) as indices into names, in the order list gives them; a name may
// come twice. The error, when a name is none of names or the list names
// none: "unknown column 'NAME': the columns are x, y, ..." or "expected
// column names separated by commas, found nothing". Returns the indices,
// or sets error and returns none.
std::optional<std::vector<std::size_t>> chooseFields(const std::string& list,
                                                     const std::vector<std::string>& names,
                                                     std::string& error);

// The least width of a table's column of chosen fields: its name and
// numbers of a dozen digits alike.
constexpr std::size_t kTableWidth = 12;

// Whether a field of that name holds a measure (a coordinate, a value, a
// depth), which a table writes as its values are ("%4.2f"), rather than an
// index or a word.
bool isMeasure(const std::string& name);

// A table's cell of a CSV field of that name: a measure as the table writes
// values, anything else as it stands; with decimals, the field as it stands
// (written to them already).
std::string tableCell(std::string_view field, const std::string& name,
                      const std::optional<int>& decimals);

// Prints the chosen fields of CSV rows built whole, as CSV (commas
// between) or for a table (each right-aligned in its column, at least 12
// wide, the names as the heading, measures as the table writes values). No
// choice prints each row as it is built.
class FieldChoice {
public:
  FieldChoice() = default;
  FieldChoice(std::vector<std::size_t> chosen, const std::vector<std::string>& names,
              bool table, const std::optional<int>& decimals = {});

  bool all() const { return chosen_.empty(); }
  // The heading line, the line break included.
  std::string heading(const std::vector<std::string>& names) const;
  // Appends the chosen fields of row (one CSV row, without its line break,
  // quoted as csvField quotes) and a line break to out. Safe on several
  // threads at once.
  void append(std::string_view row, std::string& out) const;
  // The same a field at a time, for a row made field by field: the chosen
  // fields' indices; field c of them (its CSV text) appended to out; the
  // row that began at start in out ended.
  const std::vector<std::size_t>& chosen() const { return chosen_; }
  void appendCell(std::size_t c, std::string_view field, std::string& out) const;
  void endRow(std::string& out, std::size_t start) const;

private:
  std::vector<std::size_t> chosen_;
  std::vector<std::size_t> widths_;  // a table's
  std::vector<std::string> names_;   // of the chosen fields
  bool table_ = false;
  std::optional<int> decimals_;
};

}  // namespace borehole
