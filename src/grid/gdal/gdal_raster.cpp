#include "grid/gdal/gdal_raster.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/input_error.h"
#include "core/text_format.h"

namespace borehole {
namespace {

// Nodes of a row this close share one read; a read spans at most kRun pixels.
constexpr int32_t kGap = 16;
constexpr int32_t kRun = 4096;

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

  static std::string reason() {
    const char* message = CPLGetLastErrorMsg();
    return message && *message ? message : "GDAL gives no reason";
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

// Every raster driver but those whose files our readers take.
const char* const* allowedDrivers() {
  static std::vector<const char*> names;
  static std::once_flag once;
  std::call_once(once, [] {
    GDALAllRegister();
    const char* const ours[] = {"GSAG", "GSBG", "GS7BG", "XYZ"};
    for (int k = 0; k < GDALGetDriverCount(); ++k) {
      GDALDriverH driver = GDALGetDriver(k);
      if (!GDALGetMetadataItem(driver, GDAL_DCAP_RASTER, nullptr)) continue;
      const char* name = GDALGetDriverShortName(driver);
      if (std::none_of(std::begin(ours), std::end(ours),
                       [name](const char* o) { return std::strcmp(o, name) == 0; })) {
        names.push_back(name);
      }
    }
    names.push_back(nullptr);
  });
  return names.data();
}

struct CloseDataset {
  void operator()(void* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<void, CloseDataset>;

class GdalRaster : public GridSource {
public:
  GdalRaster(const std::string& path, Dataset dataset)
      : path_(path), dataset_(std::move(dataset)) {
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
      readRow(row, firstCol, lastCol);
      for (; k <= last; ++k) {
        const int32_t col = nodes[k] % ncols;
        const auto at = static_cast<std::size_t>(flipX_ ? lastCol - col : col - firstCol);
        out.push_back({room_[at], true, -1});
      }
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
    if (gt[2] != 0 || gt[4] != 0) {
      refuse("the raster is rotated (its geotransform's rotation terms are " +
             messageNumber(gt[2]) + " and " + messageNumber(gt[4]) +
             "): rotated grids are not read");
    }
    lattice_.ncols = GDALGetRasterXSize(ds);
    lattice_.nrows = GDALGetRasterYSize(ds);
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

  void readNoData() {
    int has = 0;
    noData_ = GDALGetRasterNoDataValue(band_, &has);
    hasNoData_ = has != 0;
    float32_ = GDALGetRasterDataType(band_) == GDT_Float32 && std::fabs(noData_) <= FLT_MAX;
    if (float32_) noDataFloat_ = static_cast<float>(noData_);
  }

  // Pixels of node row row, columns firstCol ... lastCol, into room_ in the
  // file's own order.
  void readRow(int32_t row, int32_t firstCol, int32_t lastCol) {
    const int count = lastCol - firstCol + 1;
    const int line = flipY_ ? lattice_.nrows - 1 - row : row;
    const int pixel = flipX_ ? lattice_.ncols - 1 - lastCol : firstCol;
    room_.resize(static_cast<std::size_t>(count));
    if (GDALRasterIO(band_, GF_Read, pixel, line, count, 1, room_.data(), count, 1,
                     GDT_Float64, 0, 0) != CE_None) {
      refuse("GDAL cannot read pixels " + std::to_string(pixel) + " to " +
             std::to_string(pixel + count - 1) + " of line " + std::to_string(line) + ": " +
             QuietGdal::reason());
    }
  }

  std::string path_;
  Dataset dataset_;
  std::string name_;
  GDALRasterBandH band_ = nullptr;
  GridLattice lattice_;
  bool flipX_ = false, flipY_ = false;
  bool hasNoData_ = false, float32_ = false;
  double noData_ = 0;
  float noDataFloat_ = 0;
  std::vector<double> room_;
};

}  // namespace

GdalOpening openGdalRaster(const std::string& path) {
  const char* const* allowed = allowedDrivers();
  QuietGdal quiet;
  // The ZMAP+ header gives node positions; ESRI ASCII text holds doubles.
  ScopedOption point("ZMAP_PIXEL_IS_POINT", "TRUE");
  ScopedOption exact("AAIGRID_DATATYPE", "Float64");
  Dataset dataset(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, allowed,
                             nullptr, nullptr));
  if (!dataset) {
    const std::string reason = QuietGdal::reason();
    GDALDriverH driver = GDALIdentifyDriverEx(path.c_str(), GDAL_OF_RASTER, allowed, nullptr);
    if (!driver) return {};
    return {nullptr, std::string("GDAL's ") + GDALGetDriverShortName(driver) + " driver (" +
                         GDALGetDriverLongName(driver) + ") cannot open the file: " + reason};
  }
  return {std::make_unique<GdalRaster>(path, std::move(dataset)), ""};
}

}  // namespace borehole

// The entry of the GDAL module (see gdal_loader.h), found by name.
extern "C" __attribute__((visibility("default"))) void borehole_open_gdal_raster(
    const std::string& path, borehole::GdalOpening& out) {
  out = borehole::openGdalRaster(path);
}
