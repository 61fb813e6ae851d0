// libFuzzer target: a well list's parse on any bytes, and its lines cut the
// same whether its text comes whole, a byte at a time or in blocks of a
// size the input's length chooses (a CR LF pair may straddle any two).
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/input_error.h"
#include "sites/list_lines.h"
#include "sites/location_list.h"

namespace {

std::vector<std::string> linesOf(std::string_view text, std::size_t block) {
  std::vector<std::string> lines;
  borehole::ListLines cutter([&lines](std::string_view line) { lines.emplace_back(line); });
  for (std::size_t at = 0; at < text.size(); at += block) cutter.feed(text.substr(at, block));
  cutter.finish();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> whole = linesOf(text, size + 1);
  if (linesOf(text, 1) != whole || linesOf(text, 1 + size % 61) != whole) __builtin_trap();

  borehole::SiteList sites;
  try {
    borehole::readSiteList(text, "fuzz.csv", sites);
    // Each site on a line of the list, in order, at a finite location.
    int last = 0;
    for (std::size_t i = 0; i < sites.size(); ++i) {
      const borehole::Site& site = sites[i];
      if (site.line <= last || site.line > static_cast<int>(whole.size())) __builtin_trap();
      if (!std::isfinite(site.x) || !std::isfinite(site.y)) __builtin_trap();
      last = site.line;
    }
    if (sites.size() == 0) __builtin_trap();  // a list of no location is refused
  } catch (const borehole::InputError& e) {
    if (e.file() != "fuzz.csv" || e.line() < 0 || e.line() > static_cast<int>(whole.size())) {
      __builtin_trap();
    }
  }
  return 0;
}
