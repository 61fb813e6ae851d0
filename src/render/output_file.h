// Where a program's records go: a descriptor it already has open (standard
// output), or a file that is replaced only once all of it is written. Every
// write is checked, and a failed one is said once, naming the output.
#pragma once

#include <sys/types.h>

#include <memory>
#include <ostream>
#include <string>

namespace borehole {

class OutputFile {
public:
  // Writes to fd, which stays open; label names it in messages ("standard
  // output").
  OutputFile(int fd, std::string label);

  // Writes path as a user expects of writing a file, but only once all of
  // it is written: to a temporary file in its folder, which commit() puts
  // in path's place; a run that ends before then, a signal that ends it
  // (SIGINT, SIGTERM, SIGHUP) included, leaves path as it was and no
  // temporary behind.
  // - A symbolic link is followed, a dangling one too: its target is
  //   written and the link stays.
  // - A file that exists keeps its mode; one of several hard links is
  //   rewritten in place at the commit, so that the links stay one file.
  // - A path that is the program's standard output or error (the same
  //   file, as /dev/stdout is) is written through that descriptor, so that
  //   what the shell opened (>> included) is kept; a path that exists but
  //   is no regular file (a device, a FIFO) is written directly.
  // Throws InputError naming path when path is empty or a folder, when the
  // user may not write it (as the shell's > would refuse), or when the
  // temporary cannot be made.
  explicit OutputFile(const std::string& path);

  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The stream to write to. After a failed write it is bad and takes no more.
  std::ostream& stream() { return stream_; }

  // Whether the reader of a pipe has gone (EPIPE): what follows is dropped
  // and the run may end quietly, as its reader wants no more.
  bool closed() const;

  // Whether path names the file this output replaces, so that a run can
  // refuse to write over one of its own inputs. False for a new file, a
  // path that does not exist, and an output that is a descriptor.
  bool replaces(const std::string& path) const;

  // Sends what is buffered and, for a file, puts it on disk and renames the
  // temporary onto path. Throws InputError(label, 0, "cannot write: REASON")
  // when a write failed, closed() excepted, or the file cannot be finished.
  void commit();

private:
  class Buffer;
  void finishFile();
  void copyIntoPlace();

  std::string label_;
  std::string path_;       // the file to replace; empty when writing to fd
  std::string temporary_;  // its temporary; empty once renamed
  int mode_ = 0;           // the file's mode
  bool inPlace_ = false;   // path has other hard links: copied into at the end
  bool exists_ = false;    // path existed when opened: device_ and inode_ are its
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
};

}  // namespace borehole
