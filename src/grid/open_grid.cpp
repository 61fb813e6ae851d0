#include "grid/open_grid.h"

#include <cstdio>

#include "grid/grid_file.h"
#include "grid/irap/irap_ascii.h"
#include "grid/irap/irap_binary.h"
#include "grid/network_path.h"
#include "grid/binary/surfer6_binary.h"
#include "grid/binary/surfer7_binary.h"
#include "grid/surfer_text/surfer_text.h"
#include "grid/zmap/zmap_plus.h"
#include "core/input_error.h"
#include "core/number.h"
#if BOREHOLE_WITH_GDAL
#include "grid/gdal/gdal_loader.h"
#endif

namespace borehole {
namespace {

const char kOwnFormats[] =
    "Surfer 6 text and binary, Surfer 7 binary, IRAP classic ASCII and binary, ZMAP+";

bool startsWith(const std::string& head, const char* tag) { return head.rfind(tag, 0) == 0; }

// The text formats are told by what follows a UTF-8 byte order mark, which
// some editors write first; their readers pass it too.
std::string pastByteOrderMark(const std::string& head) {
  return startsWith(head, "\xef\xbb\xbf") ? head.substr(3) : head;
}

// IRAP binary's first record, big-endian: its length 32, then -996.
bool startsAsIrapBinary(const std::string& head) {
  return head.compare(0, 8, std::string("\x00\x00\x00\x20\xff\xff\xfc\x1c", 8)) == 0;
}

// The first field of the text, as IRAP begins: "-996" then white space.
bool firstFieldIsIrap(const std::string& head) {
  std::size_t p = 0;
  while (p < head.size() && isNumberSpace(head[p])) ++p;
  const std::size_t end = p + 4;
  return head.compare(p, 4, "-996") == 0 && end < head.size() && isNumberSpace(head[end]);
}

// How much of a file is taken to tell its format; the tests below each look
// at a part of it.
constexpr std::size_t kHeadBytes = 1024;
// Where the first bytes decide between text and binary, as they always have.
constexpr std::size_t kTextTestBytes = 64;
// How far the comments before a ZMAP+ header are followed.
constexpr std::size_t kZmapCommentBytes = std::size_t{1} << 20;

// No control bytes but white space in the first bytes: a text, whatever its
// first line says.
bool looksLikeText(const std::string& head) {
  for (const char c : head.substr(0, kTextTestBytes)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && !isNumberSpace(c)) return false;
    if (u == 0x7f) return false;
  }
  return true;
}

// The length of the well-formed UTF-8 sequence at text[p], or 0.
std::size_t utf8Length(const std::string& text, std::size_t p) {
  const auto lead = static_cast<unsigned char>(text[p]);
  const std::size_t length = lead >= 0xf0 && lead <= 0xf4   ? 4
                             : lead >= 0xe0                 ? 3
                             : lead >= 0xc2 && lead <= 0xdf ? 2
                                                            : 0;
  if (length == 0 || p + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[p + k]) & 0xc0) != 0x80) return 0;
  }
  return length;
}

// Bytes that no text holds: a NUL, or a head of which most bytes are
// neither printable ASCII, white space nor well-formed UTF-8. A Surfer text
// reader's failure on such a file is no header problem: the file is no grid
// format read here.
bool holdsBinaryBytes(const std::string& head) {
  std::size_t odd = 0;
  for (std::size_t p = 0; p < head.size();) {
    const auto u = static_cast<unsigned char>(head[p]);
    if (u == 0) return true;
    if (u >= 0x80) {
      const std::size_t length = utf8Length(head, p);
      if (length == 0) ++odd;
      p += length == 0 ? 1 : length;
      continue;
    }
    if ((u < 0x20 && !isNumberSpace(head[p])) || u == 0x7f) ++odd;
    ++p;
  }
  return odd * 2 > head.size();
}

// The first four bytes as a message quotes them: '\x89PNG', 'PK\x03\x04'.
std::string quoted(const std::string& head) {
  std::string text = "'";
  for (std::size_t k = 0; k < head.size() && k < 4; ++k) {
    const auto u = static_cast<unsigned char>(head[k]);
    if (u >= 0x20 && u < 0x7f && u != '\\' && u != '\'') {
      text += head[k];
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", u);
      text += escape;
    }
  }
  return text + "'";
}

[[noreturn]] void refuseUnsupported(const std::string& path, const std::string& head) {
  std::string message = "unsupported grid format (starts with " + quoted(head) +
                        "): the grids read are " + kOwnFormats;
#if BOREHOLE_WITH_GDAL
  message += std::string(" and, through GDAL, ") + kGdalFormats;
#else
  message += "; rasters such as GeoTIFF need a build with BOREHOLE_WITH_GDAL=ON, "
             "and this one was built without GDAL";
#endif
  throw InputError(path, 0, message);
}

// A text no other reader took: Surfer 6 text, whose first line may be
// anything.
std::unique_ptr<GridSource> openText(GridFile file, ReadBuffers& buffers) {
  const bool binary = holdsBinaryBytes(file.head().substr(0, kHeadBytes));
  if (!binary && (BOREHOLE_WITH_GDAL || startsWith(file.head(), "DSAA"))) {
    return openSurferText(std::move(file), buffers);
  }
  const std::string head = file.head();
  try {
    return openSurferText(std::move(file), buffers);
  } catch (const InputError& e) {
    if (binary) refuseUnsupported(e.file(), head);
    // Without GDAL an ESRI ASCII raster lands here: say so.
    throw InputError(e.file(), e.line(),
                     e.message() + " (read as Surfer 6 text: this build reads no ESRI ASCII, "
                                   "as it was built with BOREHOLE_WITH_GDAL=OFF)");
  }
}

// A path that GDAL alone reads, from the network.
std::unique_ptr<GridSource> openNetworkGrid(const std::string& path, const std::string& system,
                                            const ReadBuffers& buffers) {
  if (!buffers.network) {
    throw InputError(path, 0,
                     "the grid lies on the network (GDAL's " + system +
                         "), and grids are read from the network only with --allow-network");
  }
#if BOREHOLE_WITH_GDAL
  GdalOpening gdal = openWithGdal(path, true);
  if (gdal.raster) return std::move(gdal.raster);
  if (!gdal.failure.empty()) throw InputError(path, 0, gdal.failure);
  if (!gdal.refusal.empty()) throw InputError(path, 0, gdal.refusal);
  throw InputError(path, 0, "GDAL cannot open the grid: " + gdal.reason);
#else
  throw InputError(path, 0,
                   "grids on the network are read through GDAL, and this build has none "
                   "(BOREHOLE_WITH_GDAL=OFF)");
#endif
}

}  // namespace

std::unique_ptr<GridSource> openGrid(const std::string& path, ReadBuffers& buffers) {
  const std::string system = networkFileSystem(path);
  if (!system.empty()) return openNetworkGrid(path, system, buffers);
  GridFile file = GridFile::open(path, kHeadBytes, buffers.held.get());
  const std::string& head = file.head();
  if (startsWith(pastByteOrderMark(head), "DSAA")) return openSurferText(std::move(file), buffers);
  if (startsWith(head, "DSBB")) return openSurfer6Binary(std::move(file), buffers);
  if (startsWith(head, "DSRB")) return openSurfer7Binary(std::move(file), buffers);
  if (firstFieldIsIrap(pastByteOrderMark(head))) return openIrapAscii(std::move(file), buffers);
  if (startsAsIrapBinary(head)) return openIrapBinary(std::move(file), buffers);
  ZmapLook zmap = zmapLook(pastByteOrderMark(head));
  while (zmap == ZmapLook::undecided && head.size() < kZmapCommentBytes &&
         file.extendHead(head.size() * 2)) {
    zmap = zmapLook(pastByteOrderMark(head));
  }
  if (zmap == ZmapLook::yes) return openZmapPlus(std::move(file), buffers);
  std::string failure, refusal;
#if BOREHOLE_WITH_GDAL
  // GDAL opens the path itself: a pipe's bytes, once GDAL had read them,
  // would be lost to the text reader, and a held one's are read from memory.
  if (file.regular() && !file.held()) {
    GdalOpening gdal = openWithGdal(path, buffers.network);
    if (gdal.raster) return std::move(gdal.raster);
    failure = gdal.failure;
    refusal = gdal.refusal;
  }
#endif
  // A text that GDAL cannot open, even one that a driver of GDAL knows the
  // look of, is a Surfer text grid with a first line of its own; unless it
  // is not one either, and a driver that is not used knows it (a VRT).
  if (looksLikeText(head)) {
    if (refusal.empty()) return openText(std::move(file), buffers);
    try {
      return openText(std::move(file), buffers);
    } catch (const InputError&) {
      throw InputError(path, 0, refusal);
    }
  }
  if (!failure.empty()) throw InputError(path, 0, failure);
  if (!refusal.empty()) throw InputError(path, 0, refusal);
  refuseUnsupported(file.path(), head);
}

}  // namespace borehole
