/*
 * Finds which GDAL network file system a path reaches. The path must start with "/vsi", and then
 * every "/vsi" inside it is tried, so one nested in another virtual file system counts too.
 */
#include "grid/network_path.h"

#include <cctype>

namespace borehole {

std::string networkFileSystem(const std::string& path) {
  if (path.rfind("/vsi", 0) != 0) return "";
  const char* const kNetwork[] = {"curl", "s3", "gs", "az", "adls", "oss", "swift", "hdfs",
                                  "webhdfs"};
  // For "/vsizip//vsicurl/x.zip" the "/vsi" at 0 names "zip", which is not a network one, and the
  // one at 8 names "curl", which gives "/vsicurl/".
  for (std::size_t at = path.find("/vsi"); at != std::string::npos;
       at = path.find("/vsi", at + 1)) {
    std::size_t end = at + 4;
    while (end < path.size() && (std::islower(static_cast<unsigned char>(path[end])) ||
                                 std::isdigit(static_cast<unsigned char>(path[end])) ||
                                 path[end] == '_')) {
      ++end;
    }
    // A name ends at its '/', or at the '?' of GDAL's options ("/vsicurl?url=").
    if (end == path.size() || (path[end] != '/' && path[end] != '?')) continue;
    std::string name = path.substr(at + 4, end - at - 4);
    const std::string streaming = "_streaming";
    // The size check keeps a bare "_streaming" from being cut down to an empty name.
    if (name.size() > streaming.size() &&
        name.compare(name.size() - streaming.size(), streaming.size(), streaming) == 0) {
      name.erase(name.size() - streaming.size());
    }
    for (const char* network : kNetwork) {
      if (name == network) return path.substr(at, end - at) + "/";
    }
  }
  return "";
}

}  // namespace borehole
