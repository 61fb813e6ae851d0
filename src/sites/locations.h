// Map locations given by hand, each with its name when one is given and
// where it came from: on the command line as "X,Y[,NAME]", or in a list of
// wells, one a line or as a spreadsheet saves it with a header line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/huge_pages.h"

namespace borehole {

// One location of a run. Kept small, as a run may hold millions: its name
// lies in its SiteList's shared text, from where the previous site's ends
// to nameEnd, and its origin in the list's few origins.
struct Site {
  double x = 0, y = 0;
  std::uint32_t nameEnd = 0;
  std::int32_t line = 0;  // 1-based in its origin; 0 when none
};

// What the outputs take of a site besides its column, which says where it
// is: its name ("" when none).
struct NamedSite {
  std::string_view name;
  std::optional<double> distance;  // a section's sample: its length along the line
};

// Every location of a run, in the order given, with their names and the
// file or option each came from.
class SiteList {
public:
  // Where the sites added from now on come from ("wells.csv", "--at 1,2"),
  // for messages.
  void beginOrigin(std::string label);
  // Adds a location; an empty name is no name. Throws InputError naming the
  // origin and line once the names of the run pass 4 GiB.
  void add(double x, double y, std::string_view name, int line);
  void reserve(std::size_t count) { sites_.reserve(count); }

  std::size_t size() const { return sites_.size(); }
  const Site& operator[](std::size_t i) const { return sites_[i]; }

  // Of site i < size().
  std::string_view name(std::size_t i) const;
  const std::string& origin(std::size_t i) const;
  NamedSite named(std::size_t i) const { return {name(i), std::nullopt}; }
  // Whether some location has a name.
  bool hasNames() const { return !names_.empty(); }

private:
  struct Origin {
    std::size_t first;  // its first site
    std::string label;
  };
  std::vector<Site, HugePageAllocator<Site>> sites_;
  std::string names_;
  std::vector<Origin> origins_;
};

// A location as written: its coordinates and its name ("" when none).
struct WrittenSite {
  double x = 0, y = 0;
  std::string name;
};

// One location from "X,Y" or "X Y", optionally followed by a name: "X,Y,NAME"
// or "X Y NAME". Spaces or TABs around either number, the comma and the
// name are allowed; both numbers by the number rule and finite.
// - After a comma the name is the next field, and may be quoted as CSV
//   quotes it ("1,2,\"Well, A\""); later fields are ignored.
// - After blanks the name runs to the end of the line ("1 2 Well A").
// - A '#' that opens the name or follows a blank starts a comment, which
//   is the name when none comes before it ("1 2 # W1" names W1).
// Anything else (no separator, a word for a number): none.
std::optional<WrittenSite> parseSite(std::string_view text);

}  // namespace borehole
