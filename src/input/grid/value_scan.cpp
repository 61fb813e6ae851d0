#include "input/grid/value_scan.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include "input/grid/text_fields.h"
#include "input/grid/text_window.h"
#include "input/grid/value_pass.h"

namespace borehole {
namespace {

// The second thread's counts are kept at no more checkpoints than this,
// whatever the size of the file.
constexpr int64_t kMaxCheckpoints = 32768;
constexpr int64_t kMinCheckpointBytes = 2048;
// From this many nodes in the second half on, both threads read them again.
constexpr std::size_t kParallelResolution = 256;

// What reading the second half's nodes again needs.
struct Resolution {
  const PassResult& first;
  int64_t split;
  int64_t step;
  const std::vector<Checkpoint>& checkpoints;
};

class Scan {
public:
  Scan(GridFile& file, ReadBuffers& buffers, const ValueSection& section,
       const ScanOptions& options, const std::vector<int32_t>& nodes,
       std::vector<NodeValue>& out, std::vector<int32_t>& lines);
  void run();

private:
  uint64_t nodeCount() const { return static_cast<uint64_t>(section_.columns) * static_cast<uint64_t>(section_.rows); }
  int64_t splitPoint() const;
  PassStart startAt(int64_t offset, uint64_t fields, uint64_t lineEnds) const;
  PassPlan plan(std::size_t first, std::size_t count, uint64_t lastField);
  void runOne();
  void runTwo(int64_t split);
  void concludeTwo(const PassResult& first, const PassResult& second, int64_t split,
                   int64_t step, const std::vector<Checkpoint>& checkpoints);
  void resolve(const PassResult& first, int64_t split, int64_t step,
               const std::vector<Checkpoint>& checkpoints);
  void resolveRange(const Resolution& part, std::size_t from, std::size_t to, int slot);
  void conclude(const PassResult& result) const;
  [[noreturn]] void tooFew(uint64_t found, uint64_t lineEnds, char lastByte, int tabLine) const;

  GridFile& file_;
  ReadBuffers& buffers_;
  const ValueSection& section_;
  const ScanOptions& options_;
  const std::vector<int32_t>& nodes_;
  std::vector<NodeValue>& out_;
  std::vector<int32_t>& lines_;
  std::size_t chunk_;
  std::atomic<int64_t> bytesRead_{0};
  std::unique_ptr<ProgressTicker> progress_;
};

Scan::Scan(GridFile& file, ReadBuffers& buffers, const ValueSection& section,
           const ScanOptions& options, const std::vector<int32_t>& nodes,
           std::vector<NodeValue>& out, std::vector<int32_t>& lines)
    : file_(file), buffers_(buffers), section_(section), options_(options), nodes_(nodes),
      out_(out), lines_(lines),
      // A window no larger than the longest field: a field that lies inside
      // one is never too long, so only those that cross windows are measured.
      chunk_(std::clamp<std::size_t>(options.chunkBytes, 1, kMaxFieldBytes)) {
  if (buffers.progress) progress_ = std::make_unique<ProgressTicker>(buffers.progress, bytesRead_);
}

void Scan::run() {
  out_.assign(nodes_.size(), NodeValue{});
  lines_.assign(nodes_.size(), 0);
  const int64_t split = splitPoint();
  if (split < 0) {
    runOne();
  } else {
    runTwo(split);
  }
  if (progress_) buffers_.progress(bytesRead_.load());
}

int64_t Scan::splitPoint() const {
  if (!file_.regular()) return -1;
  const int64_t first = section_.offset;
  const int64_t end = std::max(first, file_.size());
  if (options_.splitAt >= 0) return std::clamp(options_.splitAt, first, end);
  if (end - first < options_.splitMinBytes) return -1;
  return first + (end - first) / 2;
}

PassStart Scan::startAt(int64_t offset, uint64_t fields, uint64_t lineEnds) const {
  PassStart start;
  start.offset = offset;
  start.fields = fields;
  start.lineEnds = lineEnds;
  start.readBefore = offset > section_.offset;
  start.byteBefore = section_.byteBefore;
  return start;
}

PassPlan Scan::plan(std::size_t first, std::size_t count, uint64_t lastField) {
  PassPlan plan;
  plan.wanted = nodes_.data() + first;
  plan.wantedCount = count;
  plan.out = out_.data() + first;
  plan.lines = lines_.data() + first;
  plan.lastField = lastField;
  plan.bytesRead = &bytesRead_;
  return plan;
}

void Scan::runOne() {
  ValuePass pass(file_, buffers_.get(0, chunk_ + TextWindow::kSlack), chunk_, section_.prefix);
  PassPlan whole = plan(0, nodes_.size(), nodeCount() - 1);
  whole.progress = progress_.get();
  conclude(pass.run(startAt(section_.offset, 0, section_.lineEnds), whole));
}

// The first half counts and converts as one pass would, up to the split;
// the second counts from the split on, keeping its counts at checkpoints,
// and the wanted fields it holds are read again from the checkpoint before
// each once the first half's count is known.
void Scan::runTwo(int64_t split) {
  const int64_t step =
      options_.checkpointBytes > 0
          ? options_.checkpointBytes
          : std::max(kMinCheckpointBytes, (file_.size() - split) / kMaxCheckpoints + 1);
  char* firstBuffer = buffers_.get(0, chunk_ + TextWindow::kSlack);
  ValuePass second(file_, buffers_.get(1, chunk_ + TextWindow::kSlack), chunk_);
  std::atomic<bool> cancel{false};
  PassPlan secondPlan;
  secondPlan.checkpointBytes = step;
  secondPlan.cancel = &cancel;
  secondPlan.bytesRead = &bytesRead_;
  PassResult secondResult;
  std::exception_ptr secondError;
  std::thread worker;
  try {
    worker = std::thread([&] {
      try {
        secondResult = second.run(startAt(split, 0, 0), secondPlan);
      } catch (...) {
        secondError = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    runOne();
    return;
  }
  // However the first half ends, the second stops before this returns.
  struct Join {
    std::thread& worker;
    std::atomic<bool>& cancel;
    ~Join() {
      cancel = true;
      if (worker.joinable()) worker.join();
    }
  } join{worker, cancel};

  ValuePass firstPass(file_, firstBuffer, chunk_);
  PassPlan firstPlan = plan(0, nodes_.size(), nodeCount() - 1);
  firstPlan.stopOffset = split;
  firstPlan.progress = progress_.get();
  const PassResult first = firstPass.run(startAt(section_.offset, 0, section_.lineEnds), firstPlan);
  if (first.end != PassEnd::stopOffset) cancel = true;
  worker.join();
  if (first.end != PassEnd::stopOffset) return conclude(first);
  if (secondError) std::rethrow_exception(secondError);
  concludeTwo(first, secondResult, split, step, second.checkpoints());
}

// Both halves counted: the second's refusals count from the first's end,
// then its wanted fields are read.
void Scan::concludeTwo(const PassResult& first, const PassResult& second, int64_t split,
                       int64_t step, const std::vector<Checkpoint>& checkpoints) {
  const uint64_t total = first.fields + second.fields;
  if (second.end == PassEnd::longField && first.fields + second.atField < nodeCount()) {
    throw fieldTooLong(section_.path, lineNumber(first.lineEnds + second.atLineEnds));
  }
  if (total < nodeCount()) {
    const int tab =
        second.end == PassEnd::tab ? lineNumber(first.lineEnds + second.atLineEnds) : 0;
    tooFew(total, first.lineEnds + second.lineEnds, second.lastByte, tab);
  }
  resolve(first, split, step, checkpoints);
}

// The nodes of the second half, read again from the checkpoint before each:
// by both threads when there are many.
void Scan::resolve(const PassResult& first, int64_t split, int64_t step,
                   const std::vector<Checkpoint>& checkpoints) {
  const auto from = static_cast<std::size_t>(
      std::lower_bound(nodes_.begin(), nodes_.end(), first.fields,
                       [](int32_t node, uint64_t f) { return static_cast<uint64_t>(node) < f; }) -
      nodes_.begin());
  const std::size_t to = nodes_.size();
  const Resolution part{first, split, step, checkpoints};
  if (to - from < kParallelResolution) return resolveRange(part, from, to, 0);
  const std::size_t middle = from + (to - from) / 2;
  std::exception_ptr helperError;
  std::thread helper;
  try {
    helper = std::thread([&] {
      try {
        resolveRange(part, middle, to, 1);
      } catch (...) {
        helperError = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    return resolveRange(part, from, to, 0);
  }
  struct Join {
    std::thread& helper;
    ~Join() {
      if (helper.joinable()) helper.join();
    }
  } join{helper};
  resolveRange(part, from, middle, 0);
  helper.join();
  if (helperError) std::rethrow_exception(helperError);
}

// Nodes [from, to) of the second half, grouped by the checkpoint before
// each, through buffer slot.
void Scan::resolveRange(const Resolution& part, std::size_t from, std::size_t to, int slot) {
  const auto rechunk =
      static_cast<std::size_t>(std::clamp<int64_t>(part.step, 1, static_cast<int64_t>(chunk_)));
  ValuePass pass(file_, buffers_.get(slot, chunk_ + TextWindow::kSlack), rechunk);
  uint64_t fields = part.first.fields, lineEnds = part.first.lineEnds;
  std::size_t k = 0;  // the checkpoint that starts the segment of nodes_[i]
  for (std::size_t i = from; i < to;) {
    const auto wanted = static_cast<uint64_t>(nodes_[i]);
    while (k < part.checkpoints.size() && fields + part.checkpoints[k].fields <= wanted) {
      fields += part.checkpoints[k].fields;
      lineEnds += part.checkpoints[k].lineEnds;
      ++k;
    }
    const uint64_t segmentEnd =
        k < part.checkpoints.size() ? fields + part.checkpoints[k].fields : UINT64_MAX;
    std::size_t j = i;
    while (j < to && static_cast<uint64_t>(nodes_[j]) < segmentEnd) ++j;
    const PassPlan segment = plan(i, j - i, static_cast<uint64_t>(nodes_[j - 1]));
    const int64_t offset = part.split + static_cast<int64_t>(k) * part.step;
    if (pass.run(startAt(offset, fields, lineEnds), segment).end != PassEnd::lastField) {
      throw InputError(section_.path, 0, "the file changed while it was read");
    }
    i = j;
  }
}

// The end of a pass that read on to the last field or to the text's end.
void Scan::conclude(const PassResult& result) const {
  switch (result.end) {
    case PassEnd::lastField:
      return;
    case PassEnd::longField:
      throw fieldTooLong(section_.path, lineNumber(result.atLineEnds));
    case PassEnd::tab:
      tooFew(result.fields, result.lineEnds, result.lastByte, lineNumber(result.atLineEnds));
    default:
      tooFew(result.fields, result.lineEnds, result.lastByte, 0);
  }
}

// At the last line that holds anything: an LF that ends the text ends a line
// before it.
void Scan::tooFew(uint64_t found, uint64_t lineEnds, char lastByte, int tabLine) const {
  const uint64_t last = lastByte == '\n' && lineEnds > 0 ? lineEnds - 1 : lineEnds;
  throw tooFewValues(section_.path, lineNumber(last), static_cast<long long>(found),
                     section_.columns, section_.rows, tabLine);
}

}  // namespace

void scanValues(GridFile& file, ReadBuffers& buffers, const ValueSection& section,
                const ScanOptions& options, const std::vector<int32_t>& nodes,
                std::vector<NodeValue>& out, std::vector<int32_t>& lines) {
  Scan(file, buffers, section, options, nodes, out, lines).run();
}

}  // namespace borehole
