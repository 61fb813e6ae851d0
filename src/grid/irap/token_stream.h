// The fields of a text grid separated by white space, streamed from the file
// through a buffer once, each with its byte offset and line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/number.h"
#include "grid/grid_file.h"

namespace borehole {

struct Token {
  const char* text = nullptr;  // valid until the next call to the stream
  std::size_t size = 0;
  int64_t offset = 0;  // of its first byte in the file
  int line = 0;        // 1-based
  bool cut = false;    // longer than the buffer: text holds its start only
};

// No number needs a longer field, and no grid a longer run of white space
// between two: a stream that goes on without end is refused at these.
constexpr int64_t kMaxTokenBytes = int64_t{1} << 20;
constexpr int64_t kMaxSpaceBytes = int64_t{64} << 20;

// A token's value by the number rule, as the whole token: status none when
// it is cut or holds more than its number.
NumberResult<double> tokenNumber(const Token& token);

// The lines of the value tokens a reader converted, for GridSource::lineOf:
// added in file order, looked up by offset.
class TokenLines {
public:
  void clear() { lines_.clear(); }
  void add(const Token& token) { lines_.emplace_back(token.offset, token.line); }
  // The line of the token at offset, 0 when none was added there.
  int lineOf(int64_t offset) const;

private:
  std::vector<std::pair<int64_t, int>> lines_;  // offset and line, ascending
};

// Splits the file at runs of white space (space, TAB, LF, VT, FF, CR).
class TokenStream {
public:
  explicit TokenStream(GridFile& file) : file_(file) {}

  // Streams through [buffer, buffer + size) from now on, keeping the bytes
  // read but not yet handed out (size must hold them). The buffer belongs to
  // the caller and must stay until the next useBuffer.
  void useBuffer(char* buffer, std::size_t size);

  // The next token; false at the end of the file. Throws InputError when the
  // file cannot be read, and at the line where it starts, when a token is
  // longer than kMaxTokenBytes or a run of white space than kMaxSpaceBytes.
  bool next(Token& token);

  // Skips a UTF-8 byte order mark (EF BB BF) at the file's start, if any:
  // called before the first token.
  void skipByteOrderMark();

  // Passes up to count tokens at memory speed, without handing them out, so
  // that next() then returns the token after them; returns how many it
  // passed. Stops early, at a token's start, where a run of 16 bytes lies
  // within one token or one run of white space (whose bounds next() keeps),
  // where the buffer's bytes run out, and, with checked, before a run of 16
  // bytes that holds a byte that is neither white space nor of a number
  // (digits, '.', '-', '+', 'e', 'E': so a comment's '!', a comma, a word),
  // or a token that starts with '+', 'e' or 'E': tokens the caller must
  // judge one by one. Passes none unless the last call handed out a token.
  uint64_t skipTokens(uint64_t count, bool checked);

  // The line the stream has reached.
  int line() const { return line_; }
  // The file offset the stream has reached: of the next byte it looks at.
  int64_t offset() const { return base_ + static_cast<int64_t>(pos_); }

private:
  template <bool checked>
  uint64_t skipTokensOf(uint64_t count);
  bool fill();  // moves the unread bytes to the front, reads more
  void checkRun() const;  // of the white space or the token being skipped

  GridFile& file_;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0, end_ = 0;  // the unread bytes
  int64_t base_ = 0;               // the file offset of buffer_[0]
  int line_ = 1;
  bool skipping_ = false;  // inside a token too long for the buffer
  // Where the run of white space, or the token being skipped, began: its
  // offset and line.
  int64_t runStart_ = 0;
  int runLine_ = 1;
};

// What follows a grid's last value: the fields that next hands out, and the
// runs that skip passes (skipTokens, where the caller allows it), counted
// up to kMaxSpaceBytes past where the stream stands. Nothing there is
// refused: a refusal of the stream (an endless run, a field too long, a
// read error) only ends the count, as cut.
struct ValuesBeyond {
  int64_t count = 0;  // the fields found
  int firstLine = 0;  // where the first stands; 0 when none
  bool cut = false;   // the count stopped before the text's end
};
ValuesBeyond countValuesBeyond(TokenStream& tokens, const std::function<bool(Token&)>& next,
                               const std::function<uint64_t()>& skip);

}  // namespace borehole
