// Test helper: text written to a file that is removed when the helper goes.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace borehole {

class TempFile {
public:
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
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

private:
  static std::string tempFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
  }
  std::string path_;
};

// The bytes of the file at path; "" when it cannot be read.
inline std::string fileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The other entries of path's folder whose names hold path's own name: the
// temporaries a write beside it would leave.
inline std::vector<std::string> entriesBeside(const std::string& path) {
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string base = path.substr(path.rfind('/') + 1);
  std::vector<std::string> found;
  DIR* dir = ::opendir(folder.c_str());
  while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
    const std::string name = entry->d_name;
    if (name != base && name.find(base) != std::string::npos) found.push_back(name);
  }
  if (dir) ::closedir(dir);
  return found;
}

}  // namespace borehole
