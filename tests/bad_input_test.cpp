// Both programs on malformed input: a refusal with exit status 1, one
// message on standard error that names the file (for the corpus of
// bad-input/cases.tsv and the projects that are no files, exactly the
// message listed), nothing on standard output, no signal, no hang, no
// sanitizer report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/endless_fifo.h"
#include "support/run_program.h"

namespace borehole {
namespace {

const std::string kCorpus = BOREHOLE_BAD_INPUT;

struct Program {
  const char* path;
  const char* prefix;
};
// The viewer is left out of a build without it.
const Program kPrograms[] = {
#ifdef BOREHOLE_VIEWER
    {BOREHOLE_VIEWER, "virtual-borehole: "},
#endif
    {BOREHOLE_LOG, "virtual-borehole-log: "}};
const Program kLog = {BOREHOLE_LOG, "virtual-borehole-log: "};

// Room enough for either program, far below what a read without a bound or
// the nodes of a huge header would take. None under AddressSanitizer, whose
// shadow memory would not fit.
constexpr std::size_t kAddressSpace = kAddressSanitizer ? 0 : std::size_t{256} << 20;

// What a refusal must say. The messages are the line after the program's
// prefix; empty where only the file named is checked (the generated cuts).
struct Refusal {
  Refusal(std::string named, std::string message = "", std::string viewerMessage = "",
          bool logPrints = false)
      : named(std::move(named)),
        message(std::move(message)),
        viewerMessage(std::move(viewerMessage)),
        logPrints(logPrints) {}
  std::string named;          // the file the message names
  std::string message;        // the log's line
  std::string viewerMessage;  // the viewer's, where it differs (else empty)
  bool logPrints;             // the log prints the locations it could place
};

// Runs both programs on project (from folder cwd) and checks the refusal.
void expectRefused(const std::string& cwd, const std::string& project, const Refusal& want) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(std::string(program.path) + " " + project);
    const RunResult r = runProgram(program.path, {project}, cwd, 30);
    EXPECT_FALSE(r.timedOut) << "did not end";
    EXPECT_EQ(r.signal, 0) << "ended by a signal";
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    const bool isLog = std::string(program.prefix) == "virtual-borehole-log: ";
    if (!(isLog && want.logPrints)) {
      EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(r.err.rfind(program.prefix, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(want.named), std::string::npos)
        << "names not " << want.named << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    for (const char* report : {"Sanitizer", "runtime error"}) {
      EXPECT_EQ(r.err.find(report), std::string::npos) << r.err;
    }
    const std::string& message =
        !isLog && !want.viewerMessage.empty() ? want.viewerMessage : want.message;
    if (!message.empty()) {
      EXPECT_EQ(r.err, program.prefix + message + "\n");
    }
  }
}

// A field of cases.tsv as it stands for: \xHH is the byte HH, \\ is \.
std::string unescaped(const std::string& field) {
  std::string text;
  for (std::size_t k = 0; k < field.size(); ++k) {
    if (field[k] != '\\') {
      text += field[k];
    } else if (field.compare(k, 2, "\\\\") == 0) {
      text += '\\';
      ++k;
    } else if (k + 3 < field.size() && field[k + 1] == 'x' &&
               std::isxdigit(static_cast<unsigned char>(field[k + 2])) &&
               std::isxdigit(static_cast<unsigned char>(field[k + 3]))) {
      text += static_cast<char>(std::stoi(field.substr(k + 2, 2), nullptr, 16));
      k += 3;
    } else {
      ADD_FAILURE() << "a \\ that is neither \\xHH nor \\\\ in: " << field;
      text += field[k];
    }
  }
  return text;
}

TEST(BadInput, EveryCaseOfTheCorpusIsRefused) {
  std::ifstream manifest(kCorpus + "/cases.tsv");
  ASSERT_TRUE(manifest) << "no cases.tsv";
  std::string line;
  int cases = 0;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string project, named, what, flags, message, viewer;
    std::getline(fields, project, '\t');
    std::getline(fields, named, '\t');
    std::getline(fields, what, '\t');
    std::getline(fields, flags, '\t');
    std::getline(fields, message, '\t');
    std::getline(fields, viewer, '\t');
    SCOPED_TRACE(project + ": " + what);
    EXPECT_TRUE(flags == "-" || flags == "log-prints" || flags == "gdal") << "flags: " << flags;
    ASSERT_FALSE(message.empty()) << "no message in cases.tsv";
    if (flags == "gdal" && !BOREHOLE_WITH_GDAL) continue;
    expectRefused(kCorpus, project,
                  {unescaped(named), unescaped(message), unescaped(viewer),
                   flags == "log-prints"});
    ++cases;
  }
  EXPECT_GT(cases, 20);
}

// A temporary folder for generated cases, removed with its files.
class Folder {
public:
  Folder() {
    char pattern[] = "/tmp/borehole-bad-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~Folder() {
    for (const auto& f : files_) std::remove((path_ + "/" + f).c_str());
    rmdir(path_.c_str());
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(path_ + "/" + name, std::ios::binary) << text;
    files_.push_back(name);
  }
  void note(const std::string& name) { files_.push_back(name); }
  const std::string& path() const { return path_; }

private:
  std::string path_;
  std::vector<std::string> files_;
};

// Every prefix of text that ends where a field ends, short of the whole.
std::vector<std::string> cutsAtEveryField(const std::string& text) {
  std::vector<std::string> cuts{""};
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\n' || c == ',' || c == '(' || c == ')') {
      cuts.push_back(text.substr(0, i + 1));
    }
  }
  return cuts;
}

TEST(BadInput, AProjectCutShortAtAnyFieldIsRefused) {
  Folder folder;
  folder.write("a.grd", "DSAA\n2 2\n0 1\n0 1\n1 4\n1 2 3 4\n");
  const std::string project =
      "2\n1 a.grd Top (10,20,30)\n2 a.grd Base (40,50,60)\n0.5\n0.5\n10\n";
  for (const std::string& cut : cutsAtEveryField(project)) {
    folder.write("cut.prj", cut);
    expectRefused(folder.path(), "cut.prj", {"cut.prj"});
  }
}

TEST(BadInput, AGridCutShortAtAnyFieldIsRefused) {
  Folder folder;
  folder.write("cut.prj", "1\n1 cut.grd Top (10,20,30)\n0.5\n0.5\n10\n");
  const std::string grid = "DSAA\n2 2\n0 1\n0 1\n1 4\n1 2 3 4\n";
  for (const std::string& cut : cutsAtEveryField(grid)) {
    folder.write("cut.grd", cut);
    expectRefused(folder.path(), "cut.prj", {"cut.grd"});
  }
}

TEST(BadInput, ProjectsThatAreNoFilesAreRefused) {
  Folder folder;
  mkdir((folder.path() + "/folder.prj").c_str(), 0755);
  folder.note("folder.prj");
  symlink("nowhere.prj", (folder.path() + "/dangling.prj").c_str());
  folder.note("dangling.prj");
  // Regression: a FIFO that nobody writes hung the reader in open().
  mkfifo((folder.path() + "/fifo.prj").c_str(), 0644);
  folder.note("fifo.prj");
  folder.write("file.prj", "1\n");
  const std::pair<const char*, const char*> cases[] = {
      {"folder.prj", "folder.prj: cannot read: it is a directory, not a file"},
      {"dangling.prj", "dangling.prj: cannot open: No such file or directory"},
      {"missing.prj", "missing.prj: cannot open: No such file or directory"},
      {"fifo.prj", "fifo.prj:1: line 1 must hold the slice count, found ''"},
      {"file.prj/inside.prj", "file.prj/inside.prj: cannot open: Not a directory"}};
  for (const auto& [project, message] : cases) {
    expectRefused(folder.path(), project, {project, message});
  }
}

// Runs program with args from cwd under kAddressSpace and expects exit
// status 1 with exactly want on standard error.
void expectRefusedInBoundedMemory(const Program& program,
                                  const std::vector<std::string>& args,
                                  const std::string& cwd, const std::string& want) {
  SCOPED_TRACE(std::string(program.path) + " " + args.back());
  const RunResult r = runProgram(program.path, args, cwd, 20, kAddressSpace);
  EXPECT_FALSE(r.timedOut) << "did not end";
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, program.prefix + want + "\n");
}

// Regression: /dev/zero as project read until memory ran out, then spoke of
// "its 0 bytes". Under an address-space limit a read without a bound fails
// on memory, not at the limit.
TEST(BadInput, AnEndlessInputIsRefusedAtTheLimitInBoundedMemory) {
  const std::string data = BOREHOLE_TEST_DATA;
  auto want = [](const std::string& device) {
    return device + ": the file holds more than the 64 MiB (67108864 bytes) allowed: "
                    "reading stopped there";
  };
  for (const Program& program : kPrograms) {
    expectRefusedInBoundedMemory(program, {"/dev/zero"}, data, want("/dev/zero"));
  }
  expectRefusedInBoundedMemory(kPrograms[0], {"/dev/urandom"}, data, want("/dev/urandom"));
  // A list is read line by line: endless zeros hold no line end.
  expectRefusedInBoundedMemory(kLog, {"column.prj", "--locations", "/dev/zero"}, data,
                               want("/dev/zero"));
}

TEST(BadInput, AFileBeyondTheLimitIsRefusedWithItsSize) {
  Folder folder;
  // Sparse: 64 MiB of zeros and one byte more, taking no room on disk.
  const int fd = ::open((folder.path() + "/big.prj").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  folder.note("big.prj");
  ASSERT_EQ(::ftruncate(fd, (off_t{64} << 20) + 1), 0);
  ::close(fd);
  const std::string want =
      "big.prj: the file holds 67108865 bytes, more than the 64 MiB (67108864 bytes) "
      "allowed";
  for (const Program& program : kPrograms) {
    expectRefusedInBoundedMemory(program, {"big.prj"}, folder.path(), want);
  }
  folder.write("column.prj", "1\n1 a.grd A (1,2,3)\n0\n0\n1\n");
  expectRefusedInBoundedMemory(kLog, {"column.prj", "--locations", "big.prj"},
                               folder.path(), want);
}

// Regression: a grid that never ends hung both programs: ( printf 'DSAA\n';
// yes '' ) into a FIFO named as the grid, or a header and then spaces or
// blank lines without end.
TEST(BadInput, AnEndlessGridIsRefusedAtItsLimitInBoundedMemory) {
  Folder folder;
  folder.write("endless.prj", "1\n1 endless.grd S (1,2,3)\n0.5\n0.5\n10\n");
  const std::string slice = " (slice 0 'S', listed on line 2 of endless.prj)";
  const struct {
    const char* what;
    std::string prefix, block, message;
  } cases[] = {
      {"endless blank lines in the header", "DSAA\n", std::string(65536, '\n'),
       "endless.grd:4194306: the header's blank lines hold more than 4194304 bytes by line "
       "4194306, and no header line with the number of columns and the number of rows yet: "
       "reading stopped there" + slice},
      {"endless spaces after the header", "DSAA\n2 2\n0 1\n0 1\n0 1\n", std::string(65536, ' '),
       "endless.grd:6: found more than 67108864 bytes of spaces, commas and line breaks from "
       "line 6 on, and no value: reading stopped there" + slice},
      {"an IRAP header and then endless blank lines",
       "-996 2 10 10\n0 20 100 110\n3 0 0 100\n0 0 0 0 0 0 0\n", std::string(65536, '\n'),
       "endless.grd:4: found more than 67108864 bytes of white space from line 4 on, and no "
       "field: reading stopped there" + slice},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Program& program : kPrograms) {
      EndlessFifo fifo(folder.path() + "/endless.grd", c.prefix, c.block);
      expectRefusedInBoundedMemory(program, {"endless.prj"}, folder.path(), c.message);
    }
  }
}

// Regression: with the check on a text too short for its header removed, the
// nodes of 40000 x 40000 were allocated, and overcommit let it pass unseen.
TEST(BadInput, ATinyGridAnnouncingAHugeOneIsRefusedBeforeAnyAllocation) {
  if (kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.path);
    const RunResult r = runProgram(program.path, {"grid_tiny_file_huge_header.prj"},
                                   kCorpus, 20, kAddressSpace);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("tiny_file_huge_header.grd:6: found 3 values, the header "
                         "announces 1600000000"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace borehole
