#include "grid/gdal/gdal_raster.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_priv.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "core/input_error.h"
#include "core/text_format.h"

namespace borehole {
namespace {

// Nodes of a row this close share one read; a read spans at most kRun pixels.
constexpr int32_t kGap = 16;
constexpr int32_t kRun = 4096;
// A band whose blocks hold at most this many pixels is read a block at a
// time; larger blocks (a raster stored whole) are read in runs of a row.
constexpr int64_t kMostBlockPixels = int64_t{1} << 20;

// The most of GDAL's message a refusal quotes.
constexpr std::size_t kReasonBytes = 240;

// GDAL's messages go into refusals, never to standard error: one guard
// around each call into GDAL (the handler stack is the thread's own).
class QuietGdal {
public:
  QuietGdal() {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
  }
  ~QuietGdal() { CPLPopErrorHandler(); }
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;

  // GDAL's last message as one line of a refusal: a message may go on for
  // lines (a server's HTML page after a failed request), hold control bytes
  // (a path's, a server's) and run long.
  static std::string reason() {
    const char* message = CPLGetLastErrorMsg();
    std::string line;
    for (const char* p = message ? message : ""; *p != '\0' && *p != '\n' && *p != '\r'; ++p) {
      const auto u = static_cast<unsigned char>(*p);
      line += u < 0x20 || u == 0x7f ? '?' : *p;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) return "GDAL gives no reason";
    if (line.size() <= kReasonBytes) return line;
    std::size_t cut = kReasonBytes;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80) --cut;
    return line.substr(0, cut) + "...";
  }
};

// A GDAL configuration option of this thread, set for a scope.
class ScopedOption {
public:
  ScopedOption(const char* name, const char* value) : name_(name) {
    const char* old = CPLGetThreadLocalConfigOption(name, nullptr);
    if (old) old_ = old, hadOld_ = true;
    CPLSetThreadLocalConfigOption(name, value);
  }
  ~ScopedOption() { CPLSetThreadLocalConfigOption(name_, hadOld_ ? old_.c_str() : nullptr); }
  ScopedOption(const ScopedOption&) = delete;
  ScopedOption& operator=(const ScopedOption&) = delete;

private:
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

// The drivers of kGdalFormats that this GDAL has, for GDALOpenEx.
const char* const* allowedDrivers() {
  static std::vector<const char*> names;
  static std::once_flag once;
  std::call_once(once, [] {
    GDALAllRegister();
    // Each block is read once, whole, and its wanted pixels taken at once:
    // a cache of a few blocks is all a read needs, and memory stays small
    // however many blocks a run reads. A cache size the user sets is kept.
    if (CPLGetConfigOption("GDAL_CACHEMAX", nullptr) == nullptr) {
      GDALSetCacheMax64(int64_t{8} << 20);
    }
    for (const char* name : {"GTiff", "AAIGrid", "netCDF"}) {
      if (GDALGetDriverByName(name)) names.push_back(name);
    }
    names.push_back(nullptr);
  });
  return names.data();
}

bool named(const char* const* names, const char* name) {
  for (; *names; ++names) {
    if (std::strcmp(*names, name) == 0) return true;
  }
  return false;
}

// The first other driver that knows the file by its look, asked only to
// identify it: opening would make a driver read what the file names. Not
// asked: the drivers of the Surfer files, which are our own readers' work,
// and XYZ, which takes about any text (a text is a Surfer grid first).
GDALDriver* otherDriverOf(const char* gdalPath) {
  const char* const ours[] = {"GSAG", "GSBG", "GS7BG", "XYZ", nullptr};
  GDALOpenInfo info(gdalPath, GDAL_OF_READONLY | GDAL_OF_RASTER);
  GDALDriverManager* drivers = GetGDALDriverManager();
  for (int k = 0; k < drivers->GetDriverCount(); ++k) {
    GDALDriver* driver = drivers->GetDriver(k);
    const char* name = driver->GetDescription();
    if (!driver->GetMetadataItem(GDAL_DCAP_RASTER) || named(allowedDrivers(), name) ||
        named(ours, name)) {
      continue;
    }
    if (driver->pfnIdentify && driver->pfnIdentify(&info) > 0) return driver;
  }
  return nullptr;
}

// Unless the network is allowed: GDAL's network file systems take no name
// at all, so that no request is made whatever reaches them.
class NoNetwork {
public:
  explicit NoNetwork(bool network) {
    if (!network) {
      filename_.emplace("CPL_VSIL_CURL_ALLOWED_FILENAME", "");
    }
  }

private:
  std::optional<ScopedOption> filename_;
};

struct CloseDataset {
  void operator()(void* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<void, CloseDataset>;

class GdalRaster : public GridSource {
public:
  GdalRaster(const std::string& path, Dataset dataset, bool network)
      : path_(path), dataset_(std::move(dataset)), network_(network) {
    GDALDatasetH ds = dataset_.get();
    name_ = std::string(GDALGetDriverLongName(GDALGetDatasetDriver(ds))) + " (GDAL)";
    if (GDALGetRasterCount(ds) < 1) {
      refuse("GDAL finds no raster band in the file" + subdatasetHint(ds));
    }
    band_ = GDALGetRasterBand(ds, 1);
    readLattice(ds);
    readNoData();
  }

  std::string formatName() const override { return name_; }
  const GridLattice& lattice() const override { return lattice_; }
  bool isBlank(double value) const override {
    if (std::isnan(value)) return true;
    if (!hasNoData_) return false;
    // A Float32 band holds its nodata value as a float.
    return value == noData_ || (float32_ && static_cast<float>(value) == noDataFloat_);
  }

  void readNodes(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) override {
    QuietGdal quiet;
    // A driver may open what its file names only when pixels are read (as a
    // VRT opens its sources).
    NoNetwork lock(network_);
    int blockWidth = 0, blockHeight = 0;
    GDALGetBlockSize(band_, &blockWidth, &blockHeight);
    if (blockWidth > 0 && blockHeight > 0 &&
        int64_t{blockWidth} * blockHeight <= kMostBlockPixels) {
      readByBlocks(nodes, out, blockWidth, blockHeight);
    } else {
      readByRuns(nodes, out);
    }
  }

private:
  [[noreturn]] void refuse(const std::string& message) const {
    throw InputError(path_, 0, message);
  }

  static std::string subdatasetHint(GDALDatasetH ds) {
    char** subdatasets = GDALGetMetadata(ds, "SUBDATASETS");
    const char* first = CSLFetchNameValue(subdatasets, "SUBDATASET_1_NAME");
    return first ? std::string(" (it holds subdatasets, the first named ") + first + ")" : "";
  }

  void readLattice(GDALDatasetH ds) {
    double gt[6];
    if (GDALGetGeoTransform(ds, gt) != CE_None) {
      refuse("GDAL finds no geotransform in the raster: its pixels have no map position");
    }
    lattice_.ncols = GDALGetRasterXSize(ds);
    lattice_.nrows = GDALGetRasterYSize(ds);
    if (gt[2] != 0 || gt[4] != 0) {
      readTurnedLattice(gt);
      return;
    }
    lattice_.registration = Registration::pixel;
    lattice_.pixelWidth = std::fabs(gt[1]);
    lattice_.pixelHeight = std::fabs(gt[5]);
    flipX_ = gt[1] < 0;
    flipY_ = gt[5] < 0;
    const double x0 = gt[0] + 0.5 * gt[1], x1 = gt[0] + (lattice_.ncols - 0.5) * gt[1];
    const double y0 = gt[3] + 0.5 * gt[5], y1 = gt[3] + (lattice_.nrows - 0.5) * gt[5];
    lattice_.xMin = std::min(x0, x1);
    lattice_.xMax = std::max(x0, x1);
    lattice_.yMin = std::min(y0, y1);
    lattice_.yMax = std::max(y0, y1);
    checkLattice(lattice_, path_);
  }

  // A geotransform with rotation terms: the raster's own axes run along its
  // pixel columns (u) and against its lines (v, from the last line's far
  // edge), in map units, so that its rows are numbered from the low v as
  // an upright raster's are from the low Y. A location's pixel is found
  // through the inverse of the transform, whatever its rotation, mirror or
  // shear.
  void readTurnedLattice(const double* gt) {
    for (int k = 0; k < 6; ++k) {
      if (!std::isfinite(gt[k])) {
        refuse("the raster's geotransform term " + std::to_string(k) + " is " +
               messageNumber(gt[k]) + ", not a finite number");
      }
    }
    const double width = std::hypot(gt[1], gt[4]), height = std::hypot(gt[2], gt[5]);
    const double det = gt[1] * gt[5] - gt[2] * gt[4];
    // A transform that flattens its pixels onto a line places no location.
    if (!(std::fabs(det) > width * height * 1e-12) || !std::isfinite(det)) {
      refuse("the raster's geotransform (" + messageNumber(gt[1]) + ", " +
             messageNumber(gt[2]) + ", " + messageNumber(gt[4]) + ", " + messageNumber(gt[5]) +
             ") is singular: its pixel columns and lines run along one line");
    }
    lattice_.registration = Registration::pixel;
    lattice_.pixelWidth = width;
    lattice_.pixelHeight = height;
    lattice_.xMin = width / 2;
    lattice_.xMax = (lattice_.ncols - 0.5) * width;
    lattice_.yMin = height / 2;
    lattice_.yMax = (lattice_.nrows - 0.5) * height;
    GridAxes axes;
    axes.xOrigin = gt[0] + lattice_.nrows * gt[2];
    axes.yOrigin = gt[3] + lattice_.nrows * gt[5];
    axes.uFromX = gt[5] * width / det;
    axes.uFromY = -gt[2] * width / det;
    axes.vFromX = gt[4] * height / det;
    axes.vFromY = -gt[1] * height / det;
    axes.rotation = std::atan2(gt[4], gt[1]) * (180 / 3.14159265358979323846);
    lattice_.axes = axes;
    flipX_ = false;
    flipY_ = true;
    checkLattice(lattice_, path_);
  }

  void readNoData() {
    int has = 0;
    noData_ = GDALGetRasterNoDataValue(band_, &has);
    hasNoData_ = has != 0;
    float32_ = GDALGetRasterDataType(band_) == GDT_Float32 && std::fabs(noData_) <= FLT_MAX;
    if (float32_) noDataFloat_ = static_cast<float>(noData_);
  }

  int lineOf(int32_t row) const { return flipY_ ? lattice_.nrows - 1 - row : row; }
  int pixelOf(int32_t col) const { return flipX_ ? lattice_.ncols - 1 - col : col; }

  // Each block of the band that holds a wanted pixel read once, whole, as
  // the band stores it: the nodes are taken a row of blocks at a time (their
  // lines lie together, as their rows do), ordered by block within it.
  void readByBlocks(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out,
                    int blockWidth, int blockHeight) {
    out.assign(nodes.size(), NodeValue{});
    const int32_t ncols = lattice_.ncols;
    std::vector<std::pair<int, std::size_t>> order;  // block column, node entry
    std::size_t k = 0;
    while (k < nodes.size()) {
      const int blockRow = lineOf(nodes[k] / ncols) / blockHeight;
      order.clear();
      for (; k < nodes.size() && lineOf(nodes[k] / ncols) / blockHeight == blockRow; ++k) {
        order.emplace_back(pixelOf(nodes[k] % ncols) / blockWidth, k);
      }
      std::sort(order.begin(), order.end());
      const int line0 = blockRow * blockHeight;
      const int height = std::min(blockHeight, lattice_.nrows - line0);
      for (std::size_t i = 0; i < order.size();) {
        const int pixel0 = order[i].first * blockWidth;
        const int width = std::min(blockWidth, lattice_.ncols - pixel0);
        readWindow(pixel0, line0, width, height);
        for (; i < order.size() && order[i].first * blockWidth == pixel0; ++i) {
          const int32_t node = nodes[order[i].second];
          const auto at = static_cast<std::size_t>(lineOf(node / ncols) - line0) *
                              static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(pixelOf(node % ncols) - pixel0);
          out[order[i].second].value = room_[at];
        }
      }
    }
  }

  // Runs of nearby nodes of a row read together.
  void readByRuns(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) {
    out.clear();
    out.reserve(nodes.size());
    const int32_t ncols = lattice_.ncols;
    std::size_t k = 0;
    while (k < nodes.size()) {
      const int32_t row = nodes[k] / ncols, firstCol = nodes[k] % ncols;
      std::size_t last = k;
      while (last + 1 < nodes.size() && nodes[last + 1] / ncols == row &&
             nodes[last + 1] - nodes[last] <= kGap && nodes[last + 1] % ncols - firstCol < kRun) {
        ++last;
      }
      const int32_t lastCol = nodes[last] % ncols;
      const int pixel0 = std::min(pixelOf(firstCol), pixelOf(lastCol));
      readWindow(pixel0, lineOf(row), lastCol - firstCol + 1, 1);
      for (; k <= last; ++k) {
        const auto at = static_cast<std::size_t>(pixelOf(nodes[k] % ncols) - pixel0);
        out.push_back({room_[at], true, -1});
      }
    }
  }

  // The pixels of lines line ... line + height - 1, pixels pixel ... pixel +
  // width - 1, into room_ line by line in the file's own order.
  void readWindow(int pixel, int line, int width, int height) {
    room_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (GDALRasterIO(band_, GF_Read, pixel, line, width, height, room_.data(), width, height,
                     GDT_Float64, 0, 0) != CE_None) {
      const std::string lines = height == 1 ? "line " + std::to_string(line)
                                            : "lines " + std::to_string(line) + " to " +
                                                  std::to_string(line + height - 1);
      refuse("GDAL cannot read pixels " + std::to_string(pixel) + " to " +
             std::to_string(pixel + width - 1) + " of " + lines + ": " + QuietGdal::reason());
    }
  }

  std::string path_;
  Dataset dataset_;
  bool network_;
  std::string name_;
  GDALRasterBandH band_ = nullptr;
  GridLattice lattice_;
  bool flipX_ = false, flipY_ = false;
  bool hasNoData_ = false, float32_ = false;
  double noData_ = 0;
  float noDataFloat_ = 0;
  std::vector<double> room_;
};

// The name GDAL is given: a relative path as "./path", which no driver
// reads as a connection string ("NETCDF:...", "GTIFF_DIR:...") or a URL.
std::string gdalPathOf(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : "./" + path;
}

}  // namespace

GdalOpening openGdalRaster(const std::string& path, bool network) {
  const char* const* allowed = allowedDrivers();
  const std::string gdalPath = gdalPathOf(path);
  QuietGdal quiet;
  NoNetwork lock(network);
  // ESRI ASCII text holds doubles.
  ScopedOption exact("AAIGRID_DATATYPE", "Float64");
  Dataset dataset(GDALOpenEx(gdalPath.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, allowed,
                             nullptr, nullptr));
  GdalOpening opening;
  if (dataset) {
    opening.raster = std::make_unique<GdalRaster>(path, std::move(dataset), network);
    return opening;
  }
  opening.reason = QuietGdal::reason();
  if (GDALDriverH driver =
          GDALIdentifyDriverEx(gdalPath.c_str(), GDAL_OF_RASTER, allowed, nullptr)) {
    opening.failure = std::string("GDAL's ") + GDALGetDriverShortName(driver) + " driver (" +
                      GDALGetDriverLongName(driver) + ") cannot open the file: " + opening.reason;
  } else if (GDALDriver* other = otherDriverOf(gdalPath.c_str())) {
    opening.refusal = std::string("GDAL's ") + other->GetDescription() + " driver (" +
                      other->GetMetadataItem(GDAL_DMD_LONGNAME) +
                      ") knows the file, but the rasters read through GDAL are " +
                      kGdalFormats + ": convert it with gdal_translate";
  }
  return opening;
}

}  // namespace borehole

// The entry of the GDAL module (see gdal_loader.h), found by name; a module
// of another version has another name.
extern "C" __attribute__((visibility("default"))) void borehole_gdal_open_raster(
    const std::string& path, bool network, borehole::GdalOpening& out) {
  out = borehole::openGdalRaster(path, network);
}
