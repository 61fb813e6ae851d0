// Test helper: text written to a file that is removed when the helper goes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace borehole {

class TempFile {
public:
  // Builds the path from tempFolder() and a pattern whose six X's mkstemps replaces, keeping the
  // suffix after them. Write may take fewer bytes than asked, so it loops until all the text is
  // written. Any failure aborts, so a constructed TempFile always names a file that holds the
  // whole text.
  explicit TempFile(const std::string& text, const std::string& suffix = "") {
    std::string pattern = tempFolder() + "/borehole-XXXXXX" + suffix;
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) std::abort();
    path_ = pattern;
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  // Copying is deleted so that no two objects remove the same path.
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

private:
  // Uses TMPDIR when it is set and not empty, and /tmp otherwise.
  static std::string tempFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
  }
  std::string path_;
};

}  // namespace borehole
