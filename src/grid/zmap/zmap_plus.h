// ZMAP+ grids (a first line "@NAME, GRID, N"): a header of comma-separated
// lines, then the values column by column, streamed once through a buffer,
// converting only the fields at the wanted nodes.
#pragma once

#include <memory>
#include <string>

#include "grid/grid_file.h"
#include "grid/grid_source.h"

namespace borehole {

// Whether head, a file's first bytes, is a ZMAP+ header: its first line that
// is not a comment ('!' or '+') begins with '@' and its second comma-separated
// field is GRID (trimmed, any case). undecided when head ends before that is
// known: among the comments, or within that line.
enum class ZmapLook { no, yes, undecided };
ZmapLook zmapLook(const std::string& head);

// Layout, after a UTF-8 byte order mark if any, lines of the header
// beginning with '!' or '+' being comments:
//   @NAME, GRID, N                          (N values a line: not needed)
//   W, NULL, NULLTEXT, D, S                 (NULL empty: NULLTEXT is the null)
//   NROWS, NCOLS, XMIN, XMAX, YMIN, YMAX
//   three numbers                           (not used)
//   @
// a trailing comma allowed on each; then NROWS * NCOLS values separated by
// white space, column by column from XMIN, each column from YMAX down to
// YMIN. Among the values a '!' begins a comment wherever it stands, to the
// line's end; a '+' is a sign, but before the first value a line whose
// first field begins with '+' and is no number is a comment too ("+ Grid
// data starts after this line"). Node-registered: the first node at (XMIN,
// YMIN), the last at (XMAX, YMAX). A value equal to NULL is blank; a field
// equal to the text null (NULLTEXT, or a NULL that is no number) is blank
// too and reads NaN when the header has no numeric NULL (else NULL); with
// neither, nothing is blank.
//
// Refuses, as InputError(path, line, ...): a file whose first line is not
// such a header line; a header that ends before a line or its closing '@';
// a line with fewer fields than it needs; NROWS or NCOLS that are not whole
// numbers from 1 up, or whose product passes the 32-bit range; XMIN ... YMAX
// or NULL that are not finite numbers; a lattice checkLattice refuses; a
// header line longer than kMaxTokenBytes, and white space beyond the
// tokenizer's bounds. readNodes refuses a file of fewer than NROWS * NCOLS
// values, a value field that is neither a number nor the text null ("8,",
// "nan", a word; of the fields passed between wanted nodes at memory speed,
// those made of digits, '.', '-', '+', 'e' and 'E' alone, beginning with a
// digit, '.' or '-', are taken as numbers unread) and a comment among the
// values longer than kMaxTokenBytes; it warns (warnings()) of more values
// than NROWS * NCOLS, counted but for comments up to kMaxSpaceBytes past
// the last. buffers must outlive the source.
std::unique_ptr<GridSource> openZmapPlus(GridFile file, ReadBuffers& buffers);

}  // namespace borehole
