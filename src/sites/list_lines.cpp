/*
 * Splits text fed in blocks into lines. feed finds each line end by the decided convention, keeps
 * an unfinished tail in carry_, and hands whole lines to take_ through hand. finish passes on a
 * last line that has no line end.
 */
#include "sites/list_lines.h"

namespace borehole {

void ListLines::hand(std::string_view line) {
  // A line split across blocks is completed from carry_, so take_ sees it once, whole.
  if (!carry_.empty()) {
    carry_.append(line);
    line = carry_;
  }
  // Outside CR lists a trailing CR is dropped; this also covers a CR LF pair split between blocks
  // in an LF list.
  if (ends_ != Ends::cr && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  take_(line);
  carry_.clear();
}

void ListLines::feed(std::string_view block) {
  // The LF that opens this block pairs with the CR that ended the last one, and is skipped so that
  // it gives no empty line.
  if (afterCr_ && !block.empty()) {
    afterCr_ = false;
    const bool pair = block.front() == '\n';
    if (ends_ == Ends::undecided) ends_ = pair ? Ends::lf : Ends::cr;
    if (pair) block.remove_prefix(1);
  }
  while (!block.empty()) {
    const std::size_t end =
        ends_ == Ends::lf ? block.find('\n') : block.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      carry_.append(block);
      return;
    }
    const std::string_view line = block.substr(0, end);
    const bool cr = block[end] == '\r';
    block.remove_prefix(end + 1);
    if (cr && block.empty()) {
      // The next block says whether an LF pairs with this CR; the line is
      // the same either way.
      afterCr_ = true;
    } else if (cr) {
      // A CR followed by an LF is one line end; the first CR seen decides the list's convention.
      const bool pair = block.front() == '\n';
      if (ends_ == Ends::undecided) ends_ = pair ? Ends::lf : Ends::cr;
      if (pair) block.remove_prefix(1);
    } else if (ends_ == Ends::undecided) {
      ends_ = Ends::lf;
    }
    hand(line);
  }
}

void ListLines::finish() {
  // Text that is empty or ends in a line end leaves nothing carried, so nothing is handed here.
  if (!carry_.empty()) hand({});
}

}  // namespace borehole
