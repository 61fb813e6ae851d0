#include "sites/locations.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "sites/csv_fields.h"
#include "core/input_error.h"
#include "core/number.h"

namespace borehole {
namespace {

const char* skipBlanks(const char* p, const char* last) {
  while (p != last && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
  return p;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "Well A" from "\"Well A\"", with "" standing for one quote; anything else
// as it is.
std::string unquoted(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    return std::string(text);
  }
  std::string name;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    name += text[i];
    if (text[i] == '"' && text[i + 1] == '"') ++i;
  }
  return name;
}

// The name after a comma: the next field as CSV writes it.
bool nameAfterComma(std::string_view rest, std::string& name) {
  std::vector<std::string> fields;
  std::string problem;
  if (splitFields(rest, ',', fields, problem) == 0) return false;
  name = std::move(fields[0]);
  return true;
}

// The name after blanks: the rest of the line, or a comment's text when the
// comment comes first.
std::string nameAfterBlanks(std::string_view rest) {
  if (rest.front() == '#') return std::string(trimmed(rest.substr(1)));
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] == '#' && (rest[i - 1] == ' ' || rest[i - 1] == '\t')) {
      rest = rest.substr(0, i);
      break;
    }
  }
  return unquoted(trimmed(rest));
}

}  // namespace

void SiteList::beginOrigin(std::string label) {
  origins_.push_back({sites_.size(), std::move(label)});
}

void SiteList::add(double x, double y, std::string_view name, int line) {
  if (origins_.empty()) beginOrigin("");
  constexpr std::size_t kMaxNames = std::numeric_limits<std::uint32_t>::max();
  if (name.size() > kMaxNames - names_.size()) {
    throw InputError(origins_.back().label, line,
                     "the names of the locations pass 4 GiB, more than a run can hold");
  }
  names_.append(name);
  sites_.push_back({x, y, static_cast<std::uint32_t>(names_.size()), line});
}

std::string_view SiteList::name(std::size_t i) const {
  const std::uint32_t begin = i > 0 ? sites_[i - 1].nameEnd : 0;
  return std::string_view(names_).substr(begin, sites_[i].nameEnd - begin);
}

const std::string& SiteList::origin(std::size_t i) const {
  // The last origin that begins at or before site i.
  const auto after = std::upper_bound(
      origins_.begin(), origins_.end(), i,
      [](std::size_t site, const Origin& origin) { return site < origin.first; });
  return std::prev(after)->label;
}

std::optional<WrittenSite> parseSite(std::string_view text) {
  const char* const last = text.data() + text.size();
  const auto x = parseDouble(text.data(), last);
  if (x.status != NumberStatus::ok) return std::nullopt;
  const char* p = skipBlanks(x.ptr, last);
  if (p != last && *p == ',') p = skipBlanks(p + 1, last);
  else if (p == x.ptr) return std::nullopt;  // the numbers need a separator
  const auto y = parseDouble(p, last);
  if (y.status != NumberStatus::ok) return std::nullopt;
  if (!std::isfinite(x.value) || !std::isfinite(y.value)) return std::nullopt;
  WrittenSite site{x.value, y.value, {}};
  const char* rest = skipBlanks(y.ptr, last);
  if (rest == last) return site;
  const std::string_view tail(rest, static_cast<std::size_t>(last - rest));
  if (*rest == ',') {
    if (!nameAfterComma(tail.substr(1), site.name)) return std::nullopt;
  } else if (rest == y.ptr) {
    return std::nullopt;  // a name needs a separator too: "1,2m" is no location
  } else {
    site.name = nameAfterBlanks(tail);
  }
  return site;
}

}  // namespace borehole
