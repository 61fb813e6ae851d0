// Where a program's records go: a descriptor it already has open (standard
// output), or a file that is replaced only once all of it is written. Every
// write is checked, and a failed one is said once, naming the output.
#pragma once

#include <memory>
#include <ostream>
#include <string>

namespace borehole {

class OutputFile {
public:
  // Writes to fd, which stays open; label names it in messages ("standard
  // output").
  OutputFile(int fd, std::string label);

  // Writes to a temporary file in path's folder, which commit() renames
  // onto path; a run that ends before then leaves path as it was and no
  // temporary behind. The new file gets the mode of the one it replaces, or
  // what the umask leaves of 0666. A symbolic link is followed, so that the
  // link stays. A path that exists but is no regular file (a device, a
  // FIFO) is written directly. Throws InputError naming path when the
  // temporary cannot be made or path is a folder.
  explicit OutputFile(const std::string& path);

  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The stream to write to. After a failed write it is bad and takes no more.
  std::ostream& stream() { return stream_; }

  // Whether the reader of a pipe has gone (EPIPE): what follows is dropped
  // and the run may end quietly, as its reader wants no more.
  bool closed() const;

  // Sends what is buffered and, for a file, puts it on disk and renames the
  // temporary onto path. Throws InputError(label, 0, "cannot write: REASON")
  // when a write failed, closed() excepted, or the file cannot be finished.
  void commit();

private:
  class Buffer;
  void finishFile();

  std::string label_;
  std::string path_;       // the file to replace; empty when writing to fd
  std::string temporary_;  // its temporary; empty once renamed
  int mode_ = 0;           // the file's mode
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
};

}  // namespace borehole
