// An input file opened once and read from its start as often as its reader
// needs: a regular file again through the same descriptor, checked to be
// as the first reading found it; a pipe, a FIFO or a device from the bytes
// kept from its first reading, since it cannot be read twice.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/input_error.h"
#include "core/posix_file.h"

namespace borehole {

// The refusal of a file that changed while a run read it, how saying what
// changed: "the file changed while it was read (HOW): give it once it is
// written in full".
InputError fileChanged(const std::string& label, int line, const std::string& how);

class RereadFile {
public:
  using Take = std::function<void(std::string_view block)>;

  // Opens path, as openInput does (and refuses as it does). "-" is
  // standard input. maxBytes is the most the file may hold: a regular file
  // larger is refused at once, a pipe once more than maxBytes have come.
  RereadFile(const std::string& path, std::string label, std::size_t maxBytes);

  const std::string& label() const { return label_; }
  bool regular() const { return file_.regular(); }

  // Hands the file's bytes, from its start, to take, a block at a time.
  // Throws InputError(label, 0, ...): "cannot read: REASON"; the refusals
  // of a file beyond maxBytes (core/text_file.h); and, on a later reading,
  // "the file changed while it was read: ..." when a regular file's size,
  // time of change or bytes are not those of the first complete reading,
  // as soon as that is known (the size and the time before any byte is
  // handed on). A pipe whose first reading did not finish cannot be read
  // again, and is refused so.
  void read(const Take& take);

private:
  void readRegular(const Take& take);
  void readStream(const Take& take);
  InputError changed(const std::string& how) const { return fileChanged(label_, 0, how); }

  InputFile file_;
  std::string label_;
  std::size_t maxBytes_;
  bool begun_ = false;    // a reading has begun
  bool complete_ = false; // a reading has ended, and what it found is below
  std::size_t size_ = 0;
  uint64_t hash_ = 0;
  struct timespec changedAt_ {};
  std::string held_;      // a pipe's bytes
};

}  // namespace borehole
