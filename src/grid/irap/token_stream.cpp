#include "grid/irap/token_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "core/input_error.h"
#include "core/number.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace borehole {

NumberResult<double> tokenNumber(const Token& t) {
  auto r = parseDouble(t.text, t.text + t.size);
  if (t.cut || r.ptr != t.text + t.size) r.status = NumberStatus::none;
  return r;
}

int TokenLines::lineOf(int64_t offset) const {
  const auto it = std::lower_bound(lines_.begin(), lines_.end(), std::make_pair(offset, 0));
  return it != lines_.end() && it->first == offset ? it->second : 0;
}

void TokenStream::useBuffer(char* buffer, std::size_t size) {
  const std::size_t unread = end_ - pos_;
  if (unread > 0) std::memmove(buffer, buffer_ + pos_, unread);
  base_ += static_cast<int64_t>(pos_);
  buffer_ = buffer;
  size_ = size;
  pos_ = 0;
  end_ = unread;
}

bool TokenStream::fill() {
  const std::size_t unread = end_ - pos_;
  if (pos_ > 0 && unread > 0) std::memmove(buffer_, buffer_ + pos_, unread);
  base_ += static_cast<int64_t>(pos_);
  pos_ = 0;
  end_ = unread;
  const std::size_t got = file_.read(buffer_ + end_, size_ - end_);
  end_ += got;
  return got > 0;
}

void TokenStream::checkRun() const {
  const int64_t bytes = base_ + static_cast<int64_t>(pos_) - runStart_;
  if (skipping_ && bytes > kMaxTokenBytes) {
    throw InputError(file_.path(), runLine_,
                     "the field that starts on line " + std::to_string(runLine_) +
                         " is longer than " + std::to_string(kMaxTokenBytes) +
                         " bytes, far more than any number needs");
  }
  if (!skipping_ && bytes > kMaxSpaceBytes) {
    throw InputError(file_.path(), runLine_,
                     "found more than " + std::to_string(kMaxSpaceBytes) +
                         " bytes of white space from line " + std::to_string(runLine_) +
                         " on, and no field: reading stopped there");
  }
}

bool TokenStream::next(Token& token) {
  for (;;) {
    while (pos_ < end_ && (skipping_ ? !isNumberSpace(buffer_[pos_]) : isNumberSpace(buffer_[pos_]))) {
      // A line count that cannot pass what a message's line holds.
      if (buffer_[pos_] == '\n' && line_ < INT_MAX) ++line_;
      ++pos_;
    }
    checkRun();
    if (pos_ < end_ && !skipping_) break;
    if (pos_ < end_) {
      skipping_ = false;  // the long token's end: go on to the separators
      runStart_ = base_ + static_cast<int64_t>(pos_);
      runLine_ = line_;
      continue;
    }
    if (!fill()) return false;
  }
  std::size_t p = pos_ + 1;
  bool cut = false;
  for (;;) {
    while (p < end_ && !isNumberSpace(buffer_[p])) ++p;
    if (p < end_) break;
    if (pos_ == 0 && end_ == size_) {
      cut = skipping_ = true;
      runStart_ = base_;
      runLine_ = line_;
      break;
    }
    const std::size_t done = p - pos_;
    if (!fill()) {
      p = end_;
      break;
    }
    p = done;
  }
  token = {buffer_ + pos_, p - pos_, base_ + static_cast<int64_t>(pos_), line_, cut};
  pos_ = p;
  if (!skipping_) {
    runStart_ = base_ + static_cast<int64_t>(pos_);
    runLine_ = line_;
  }
  return true;
}

namespace {

// The bytes of 16 at p that are white space and that are LF, a bit each,
// byte 0 the lowest; when checked, also those that are white space, a
// digit, '-' or '.' (plain: the bytes of most values; else all).
struct BlockMasks {
  uint32_t space, lineEnd, plain;
};

template <bool checked>
BlockMasks masksOf(const char* p) {
#if defined(__SSE2__)
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // TAB ... CR are 9 ... 13: adding 119 (-137 modulo 256) takes them to
  // -128 ... -124 as signed bytes, below any other byte.
  const __m128i low = _mm_cmplt_epi8(_mm_add_epi8(b, _mm_set1_epi8(119)),
                                     _mm_set1_epi8(-128 + 5));
  const __m128i space = _mm_or_si128(low, _mm_cmpeq_epi8(b, _mm_set1_epi8(' ')));
  BlockMasks m{static_cast<uint32_t>(_mm_movemask_epi8(space)),
               static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')))),
               0xffff};
  if (checked) {
    // Digits, '-' and '.' are 45 ... 57 but '/': adding 83 takes those to
    // -128 ... -116 the same way.
    const __m128i range = _mm_cmplt_epi8(_mm_add_epi8(b, _mm_set1_epi8(83)),
                                         _mm_set1_epi8(-128 + 13));
    m.plain = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(
        space, _mm_andnot_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('/')), range))));
  }
  return m;
#else
  BlockMasks m{0, 0, checked ? 0u : 0xffffu};
  for (unsigned k = 0; k < 16; ++k) {
    const uint32_t bit = uint32_t{1} << k;
    const char c = p[k];
    if (isNumberSpace(c)) m.space |= bit;
    if (c == '\n') m.lineEnd |= bit;
    if (checked && (isNumberSpace(c) || (c >= '0' && c <= '9') || c == '.' || c == '-')) {
      m.plain |= bit;
    }
  }
  return m;
#endif
}

// The bytes of 16 at p that are '+', 'e' or 'E': of numbers too, but not
// at a number's start.
uint32_t signMarks(const char* p) {
#if defined(__SSE2__)
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // 'E' and 'e' are one byte apart by the bit 0x20.
  return static_cast<uint32_t>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('+')),
                   _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(0x20)), _mm_set1_epi8('e')))));
#else
  uint32_t m = 0;
  for (unsigned k = 0; k < 16; ++k) {
    if (p[k] == '+' || p[k] == 'e' || p[k] == 'E') m |= uint32_t{1} << k;
  }
  return m;
#endif
}

// The set bits of a 16-bit mask, without the library call a CPU without
// POPCNT would need.
int bitCount(uint32_t x) {
  x = x - ((x >> 1) & 0x5555);
  x = (x & 0x3333) + ((x >> 2) & 0x3333);
  x = (x + (x >> 4)) & 0x0f0f;
  return static_cast<int>((x + (x >> 8)) & 0x1f);
}

// The bits of mask below bit.
int bitsBelow(uint32_t mask, unsigned bit) { return bitCount(mask & ((uint32_t{1} << bit) - 1)); }

// The position of the n-th (from 0) set bit of mask, which has more.
unsigned nthBit(uint32_t mask, uint64_t n) {
  for (; n > 0; --n) mask &= mask - 1;
  return static_cast<unsigned>(__builtin_ctz(mask));
}

}  // namespace

void TokenStream::skipByteOrderMark() {
  if (offset() != 0) return;
  while (end_ - pos_ < 3 && fill()) {
  }
  if (end_ - pos_ >= 3 && std::memcmp(buffer_ + pos_, "\xef\xbb\xbf", 3) == 0) {
    pos_ += 3;
    runStart_ = offset();
  }
}

uint64_t TokenStream::skipTokens(uint64_t count, bool checked) {
  return checked ? skipTokensOf<true>(count) : skipTokensOf<false>(count);
}

template <bool checked>
uint64_t TokenStream::skipTokensOf(uint64_t count) {
  if (count == 0 || skipping_ || pos_ == 0 || isNumberSpace(buffer_[pos_ - 1])) return 0;
  // Token starts: bytes that are no white space after one that is. The byte
  // before pos_ ends the token handed out last.
  bool before = false;
  uint64_t starts = 0;     // token starts passed
  int64_t lines = 0;       // LFs passed
  std::size_t stop = 0;    // the last token start seen, where a stop lands
  uint64_t stopStarts = 0;
  int64_t stopLines = 0;
  for (std::size_t p = pos_; p + 16 <= end_; p += 16) {
    const BlockMasks m = masksOf<checked>(buffer_ + p);
    const uint32_t startBits = ~m.space & ((m.space << 1) | (before ? 1u : 0u)) & 0xffff;
    if (startBits == 0 || m.space == 0) break;
    // A byte no number holds, or a token that starts with '+', 'e' or 'E'.
    if (checked && m.plain != 0xffff) {
      const uint32_t judged = ~m.plain & 0xffff;
      if ((judged & ~signMarks(buffer_ + p)) != 0 || (startBits & judged) != 0) break;
    }
    const auto n = static_cast<uint64_t>(bitCount(startBits));
    if (starts + n > count) {
      const unsigned bit = nthBit(startBits, count - starts);
      stop = p + bit;
      stopStarts = count;
      stopLines = lines + bitsBelow(m.lineEnd, bit);
      break;
    }
    const auto last = static_cast<unsigned>(31 - __builtin_clz(startBits));
    stop = p + last;
    stopStarts = starts + n - 1;
    stopLines = lines + bitsBelow(m.lineEnd, last);
    starts += n;
    lines += bitCount(m.lineEnd);
    before = (m.space >> 15) & 1;
  }
  if (stop == 0) return 0;
  pos_ = stop;
  // A line count that cannot pass what a message's line holds.
  line_ = static_cast<int>(std::min<int64_t>(int64_t{line_} + stopLines, INT_MAX));
  runStart_ = base_ + static_cast<int64_t>(pos_);
  runLine_ = line_;
  return stopStarts;
}

ValuesBeyond countValuesBeyond(TokenStream& tokens, const std::function<bool(Token&)>& next,
                               const std::function<uint64_t()>& skip) {
  ValuesBeyond beyond;
  const int64_t limit = tokens.offset() + kMaxSpaceBytes;
  try {
    Token t;
    while (next(t)) {
      if (beyond.firstLine == 0) beyond.firstLine = t.line;
      ++beyond.count;
      if (tokens.offset() > limit) {
        beyond.cut = true;
        break;
      }
      beyond.count += static_cast<int64_t>(skip());
    }
  } catch (const InputError&) {
    beyond.cut = true;
  }
  return beyond;
}

}  // namespace borehole
