// Google Benchmark runs of the grid reader, the number conversion alone,
// the whole column of a 10-slice stack, and the streaming scan of one grid,
// of the stack and of a large grid, beside a plain read of the same bytes.
// The grids are written once into a temporary folder (BOREHOLE_BENCH_DIR to
// choose it); BOREHOLE_BENCH_LARGE names a large grid to scan, if any.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/get_grid.h"
#include "support/whole_text.h"
#include "grid/surfer_text/surfer_text.h"
#include "project/get_projectFile.h"
#include "core/number.h"
#include "core/text_file.h"
#include "model/column/column.h"
#include "project/project.h"
#include "corner_nodes.h"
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
  TextBuffer text;
  readWholeText(slice0().c_str(), text);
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
    const Project table = loadProject("stack.prj");
    const Location at = table.location;
    const Borehole b = readBorehole(table, {at});
    benchmark::DoNotOptimize(b.columnAt(at).slices.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  if (::chdir(previous) != 0) std::abort();
}
BENCHMARK(BM_ColumnOfTenSlices)->Unit(benchmark::kMillisecond);

// One grid streamed: its header, then the values of the nodes.
void scanGrid(const std::string& path, ReadBuffers& buffers, int locations,
              std::vector<NodeValue>& out) {
  auto source = openSurferText(GridFile::open(path), buffers);
  const GridLattice& lattice = source->lattice();
  source->readNodes(cornerNodes(locations, lattice.ncols, lattice.nrows), out);
}

// The floor: the file's bytes read in 1 MiB chunks into one buffer, as cat
// reads them.
void readPlain(const std::string& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  ::close(fd);
}

// One 2000 x 2000 grid scanned for 1 or 1000 locations.
void BM_ScanGrid(benchmark::State& state) {
  const std::string path = slice0();
  ReadBuffers buffers;
  std::vector<NodeValue> out;
  for (auto _ : state) {
    scanGrid(path, buffers, static_cast<int>(state.range(0)), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * fileSize(path));
}
BENCHMARK(BM_ScanGrid)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadGridPlain(benchmark::State& state) {
  const std::string path = slice0();
  std::vector<char> buffer(std::size_t{1} << 20);
  for (auto _ : state) readPlain(path, buffer);
  state.SetBytesProcessed(state.iterations() * fileSize(path));
}
BENCHMARK(BM_ReadGridPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 10 slices scanned one after the other through the same buffers.
void BM_ScanStackOfTen(benchmark::State& state) {
  const std::string dir = stackDir();
  ReadBuffers buffers;
  std::vector<NodeValue> out;
  long long bytes = 0;
  for (int k = 0; k < 10; ++k) bytes += fileSize(dir + "/slice" + std::to_string(k) + ".grd");
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) {
      scanGrid(dir + "/slice" + std::to_string(k) + ".grd", buffers, static_cast<int>(state.range(0)), out);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ScanStackOfTen)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadStackPlain(benchmark::State& state) {
  const std::string dir = stackDir();
  std::vector<char> buffer(std::size_t{1} << 20);
  long long bytes = 0;
  for (int k = 0; k < 10; ++k) bytes += fileSize(dir + "/slice" + std::to_string(k) + ".grd");
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) readPlain(dir + "/slice" + std::to_string(k) + ".grd", buffer);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadStackPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

// A large grid, when BOREHOLE_BENCH_LARGE names one (bench/compare writes
// one of 10000 x 10000 nodes when the disk has room).
const char* largeGrid() { return std::getenv("BOREHOLE_BENCH_LARGE"); }

void BM_ScanLargeGrid(benchmark::State& state) {
  if (largeGrid() == nullptr) {
    state.SkipWithError("BOREHOLE_BENCH_LARGE is not set");
    return;
  }
  ReadBuffers buffers;
  std::vector<NodeValue> out;
  for (auto _ : state) {
    scanGrid(largeGrid(), buffers, static_cast<int>(state.range(0)), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * fileSize(largeGrid()));
}
BENCHMARK(BM_ScanLargeGrid)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReadLargeGridPlain(benchmark::State& state) {
  if (largeGrid() == nullptr) {
    state.SkipWithError("BOREHOLE_BENCH_LARGE is not set");
    return;
  }
  std::vector<char> buffer(std::size_t{1} << 20);
  for (auto _ : state) readPlain(largeGrid(), buffer);
  state.SetBytesProcessed(state.iterations() * fileSize(largeGrid()));
}
BENCHMARK(BM_ReadLargeGridPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
