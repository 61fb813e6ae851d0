#include "grid/gdal/gdal_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <vector>

#include "core/input_error.h"

namespace borehole {
namespace {

using OpenFunction = void (*)(const std::string& path, bool network, GdalOpening& out);

constexpr const char* kModule = "borehole_gdal.so";

// The folder of the running program.
std::string programFolder() {
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return ".";
  const std::string path(exe, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The folder of the object that holds this code: the program, or the
// Python module that the library is built into.
std::string codeFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&codeFolder), &info) == 0 || info.dli_fname == nullptr) {
    return programFolder();
  }
  const std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

struct Module {
  OpenFunction open = nullptr;
  std::string problem;  // why it could not be loaded
};

Module load() {
  const std::string folder = programFolder();
  // Installed: the library folder beside bin/. Built: the build folder,
  // which holds the programs and is the parent of the tests' and the
  // benchmarks' folders, and the grandparent of the Python module's.
  const std::vector<std::string> candidates = {
      folder + "/" BOREHOLE_MODULE_FROM_BIN "/" + kModule,
      folder + "/" + kModule,
      folder + "/../" + kModule,
      codeFolder() + "/../../" + kModule,
  };
  Module module;
  std::string tried;
  for (const std::string& path : candidates) {
    if (::access(path.c_str(), F_OK) != 0) {
      tried += (tried.empty() ? "" : ", ") + path;
      continue;
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      module.problem = "cannot load " + path + ": " + ::dlerror();
      return module;
    }
    module.open = reinterpret_cast<OpenFunction>(::dlsym(handle, "borehole_gdal_open_raster"));
    if (module.open == nullptr) module.problem = path + " is not this program's GDAL module";
    return module;
  }
  module.problem = "the GDAL module " + std::string(kModule) + " is not installed (looked for " +
                   tried + ")";
  return module;
}

}  // namespace

GdalOpening openWithGdal(const std::string& path, bool network) {
  static std::once_flag once;
  static Module module;
  std::call_once(once, [] { module = load(); });
  if (module.open == nullptr) {
    throw InputError(path, 0, "cannot read rasters through GDAL: " + module.problem);
  }
  GdalOpening opening;
  module.open(path, network, opening);
  return opening;
}

}  // namespace borehole
