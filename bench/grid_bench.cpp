// Google Benchmark runs of the grid reader, the number conversion alone and
// the whole column of a 10-slice stack. The grids are written once into a
// temporary folder (BOREHOLE_BENCH_DIR to choose it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "input/get_grid.h"
#include "input/get_projectFile.h"
#include "input/number.h"
#include "input/text_file.h"
#include "model/column.h"
#include "model/slice_table.h"
#include "stack_writer.h"

namespace {

using namespace borehole;

// The stack, written on first use: 10 slices of 2000 x 2000 nodes.
const std::string& stackDir() {
  static const std::string dir = [] {
    const char* chosen = std::getenv("BOREHOLE_BENCH_DIR");
    std::string d = chosen ? chosen : "/tmp/borehole-bench-stack";
    ::mkdir(d.c_str(), 0755);
    struct stat info {};
    if (::stat((d + "/stack.prj").c_str(), &info) != 0 && !writeStack(d, 10, 2000, 2000)) {
      std::abort();
    }
    return d;
  }();
  return dir;
}

std::string slice0() { return stackDir() + "/slice0.grd"; }

long long fileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

// Read and parse one 2000 x 2000 grid, as the programs do.
void BM_ReadAndParseGrid(benchmark::State& state) {
  const std::string path = slice0();
  getGRID grid;
  for (auto _ : state) {
    grid.setFile(path.c_str());
    grid.getPointsFromFile();
    grid.analyze_file_content();
    benchmark::DoNotOptimize(grid.getValue(grid.getNumberPoints() - 1));
  }
  state.SetBytesProcessed(state.iterations() * fileSize(path));
}
BENCHMARK(BM_ReadAndParseGrid)->Unit(benchmark::kMillisecond);

// The number conversion alone over the same values, the text already in
// memory and tokenised by nothing but the converter's own stop.
void BM_ConvertValuesInMemory(benchmark::State& state) {
  std::string text;
  readText(slice0().c_str(), text);
  const char* const end = text.data() + text.size();
  const char* first = text.data();
  for (int line = 0; line < 5; ++line) first = static_cast<const char*>(std::memchr(first, '\n', static_cast<std::size_t>(end - first))) + 1;
  for (auto _ : state) {
    double sum = 0;
    for (const char* p = first; p < end;) {
      const auto r = parseDouble(p, end);
      sum += r.value;
      p = r.ptr + 1;  // one separator after each value in these files
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(end - first));
}
BENCHMARK(BM_ConvertValuesInMemory)->Unit(benchmark::kMillisecond);

// The whole column of the 10-slice stack at the project's location.
void BM_ColumnOfTenSlices(benchmark::State& state) {
  const std::string dir = stackDir();
  char previous[4096];
  if (::getcwd(previous, sizeof previous) == nullptr || ::chdir(dir.c_str()) != 0) std::abort();
  long long bytes = 0;
  for (int k = 0; k < 10; ++k) bytes += fileSize("slice" + std::to_string(k) + ".grd");
  for (auto _ : state) {
    getProjectFile project;
    const SliceTable table = loadProject("stack.prj", project);
    const Location at{table.prjParams[0], table.prjParams[1]};
    const Borehole b = readBorehole(table, {at});
    benchmark::DoNotOptimize(b.columnAt(at).slices.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  if (::chdir(previous) != 0) std::abort();
}
BENCHMARK(BM_ColumnOfTenSlices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
