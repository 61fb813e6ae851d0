// Lists of wells: one location a line, or a table as spreadsheets save it,
// with a header line naming its columns.
#pragma once

#include <string>
#include <string_view>

#include "sites/locations.h"

namespace borehole {

// Every location of a list, added to sites in order with label as their
// origin. Lines end as ListLines cuts them: at LF (CR LF reads as LF), or,
// in a list whose first line ends in a lone CR, at CR, LF or CR LF. Blank
// lines are skipped, and so are lines that begin with '#' (but for the
// records below a header); a UTF-8 byte order mark is dropped. The first
// other line decides the layout:
// - A header line, when its fields (TAB separated if it holds a TAB, else
//   comma separated) include ones named x and y, in any case and order:
//   each later line is a record of such fields, quoted as CSV quotes them
//   (a quoted field may span lines). The first field named id, name or well
//   is the name; other fields are ignored; a record of empty fields alone
//   is skipped.
// - Else one location a line, as parseSite reads it.
// Throws InputError naming label and the line for a line that is neither.
void readSiteList(std::string_view text, const std::string& label, SiteList& sites);

// The same for the file at path, read a block at a time, so that a list of
// millions takes little more memory than its sites. Throws InputError
// naming label, with the system's reason, when the file cannot be opened
// or read (a directory included).
void readSiteFile(const char* path, const std::string& label, SiteList& sites);

}  // namespace borehole
