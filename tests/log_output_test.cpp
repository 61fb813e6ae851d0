// virtual-borehole-log end to end where its output goes: a file given with
// -o, and a pipe whose reader goes away.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// column.prj at its own location, (160, 150): node 10 of both grids, the
// band of nodes 5, 6, 9 and 10 around it.
const char kColumnCsv[] =
    "x,y,column,row,node,slice,name,value,thickness,status,low,high,thickness_low,"
    "thickness_high,id,depth\n"
    "160,150,2,2,10,0,Upper,110,50,ok,105,110,50,50,,0\n"
    "160,150,2,2,10,1,Lower,60,,ok,55,60,,,,50\n";

TEST(LogOutput, WritesTheWholeOutputToTheFileGiven) {
  const TempFile out("old\n", ".csv");
  const RunResult run = runProgram(
      BOREHOLE_LOG, {"column.prj", "--format", "csv", "-o", out.path()}, BOREHOLE_TEST_DATA, 30);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(fileContent(out.path()), kColumnCsv);
  EXPECT_TRUE(entriesBeside(out.path()).empty());
}

TEST(LogOutput, ARefusedInputLeavesTheOldFileAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"a bad line in the list", {"column.prj", "--locations", "bad-wells.txt"}},
      {"a grid that does not fit", {"mismatch.prj", "--at", "0,0"}},
      {"a project that cannot be opened", {"no-such.prj"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFile out("old\n", ".csv");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", out.path()});
    const RunResult run = runProgram(BOREHOLE_LOG, args, BOREHOLE_TEST_DATA, 30);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err, "");
    EXPECT_EQ(fileContent(out.path()), "old\n");
    EXPECT_TRUE(entriesBeside(out.path()).empty());
  }
}

// Runs the log with its standard output on a pipe whose reader has gone,
// as `| head` leaves it, with SIGPIPE as a shell gives it; its exit status
// (or 128 + the signal) and what it wrote on standard error.
RunResult runIntoAClosedPipe(const std::vector<std::string>& args) {
  const TempFile err("", ".err");
  int ends[2];
  RunResult result;
  if (::pipe(ends) != 0) return result;
  ::close(ends[0]);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    if (::chdir(BOREHOLE_TEST_DATA) != 0) ::_exit(126);
    ::dup2(ends[1], 1);
    ::dup2(::open(err.c_str(), O_WRONLY), 2);
    std::vector<char*> argv{const_cast<char*>(BOREHOLE_LOG)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(BOREHOLE_LOG, argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.err = fileContent(err.path());
  return result;
}

TEST(LogOutput, AReaderThatGoesAwayEndsTheRunQuietly) {
  // Enough records to fill several blocks, and more locations outside the
  // grid than are said one by one: the first are said as they come, but
  // once nobody reads the run ends with 0, and with no count of the rest,
  // which it never reached.
  std::string list;
  for (int i = 0; i < 21; ++i) list += "999," + std::to_string(i) + "\n";
  for (int i = 0; i < 3000; ++i) list += std::to_string(i % 300) + ",100\n";
  for (int i = 0; i < 5; ++i) list += "999,0\n";
  const TempFile wells(list, ".txt");
  std::string said;
  for (int i = 0; i < 20; ++i) {
    said += "virtual-borehole-log: " + wells.path() + ":" + std::to_string(i + 1) +
            ": the location (999, " + std::to_string(i) +
            ") lies outside the grid of four_by_three_a.grd: X must lie between -75 "
            "(excluded) and 300 (included), Y between -66.66666667 (excluded) and 200 "
            "(included) (slice 0 'Upper', listed on line 2 of column.prj)\n";
  }
  for (const char* format : {"table", "json"}) {
    SCOPED_TRACE(format);
    const RunResult run =
        runIntoAClosedPipe({"column.prj", "--format", format, "--locations", wells.path()});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, said);
  }
}

// Runs the log from the fixture folder with standard output and error
// appended to the files given (as the shell's >> leaves them), standard
// input from /dev/null; its exit status, or 128 + the signal that ended it.
int runAppending(const std::vector<std::string>& args, const std::string& out,
                 const std::string& err) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(BOREHOLE_TEST_DATA) != 0) ::_exit(126);
    ::dup2(::open(out.c_str(), O_WRONLY | O_APPEND), 1);
    ::dup2(::open(err.c_str(), O_WRONLY | O_APPEND), 2);
    ::dup2(::open("/dev/null", O_RDONLY), 0);
    std::vector<char*> argv{const_cast<char*>(BOREHOLE_LOG)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(BOREHOLE_LOG, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Regression: -o /dev/stdout >> log.txt renamed a temporary onto log.txt,
// wiping it; -o /dev/stderr 2>> err.txt lost the run's own error line too.
TEST(LogOutput, AFileThatIsTheProgramsOwnOutputIsWrittenThroughIt) {
  const TempFile out("old\n", ".txt");
  const TempFile err("old\n", ".txt");
  EXPECT_EQ(runAppending({"column.prj", "--format", "csv", "-o", "/dev/stdout"}, out.path(),
                         err.path()),
            0);
  EXPECT_EQ(fileContent(out.path()), std::string("old\n") + kColumnCsv);
  EXPECT_EQ(fileContent(err.path()), "old\n");

  const TempFile out2("", ".txt");
  EXPECT_EQ(runAppending({"column.prj", "--format", "csv", "--at", "160,150", "--at", "999,0",
                          "-o", "/dev/stderr"},
                         out2.path(), err.path()),
            1);
  // The records and the run's own message, in the order they were sent.
  const std::string got = fileContent(err.path());
  EXPECT_EQ(got.rfind("old\n", 0), 0u) << got;
  EXPECT_NE(got.find(kColumnCsv), std::string::npos) << got;
  EXPECT_NE(got.find("virtual-borehole-log: --at 999,0: the location (999, 0) lies outside"),
            std::string::npos)
      << got;
  EXPECT_EQ(fileContent(out2.path()), "");
}

// Regression: -o onto the project file replaced it with the run's records.
TEST(LogOutput, RefusesToWriteOverAnInputOfTheRun) {
  const std::string data = BOREHOLE_TEST_DATA;
  const TempFile grid(fileContent(data + "/four_by_three_b.grd"), ".grd");
  const std::string projectText = "2\n1 " + data + "/four_by_three_a.grd Upper (255,0,0)\n2 " +
                                  grid.path() + " Lower (0,0,255)\n160\n150\n1\n";
  const TempFile project(projectText, ".prj");
  const TempFile list("160,150\n", ".txt");
  struct Case {
    const char* what;
    const std::string& output;
    std::string input;  // what the refusal names
  };
  const Case cases[] = {
      {"the project", project.path(), "the project file"},
      {"the list", list.path(), "the list of locations"},
      {"a grid", grid.path(), "the grid of slice 1 'Lower'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = fileContent(c.output);
    const RunResult run = runProgram(
        BOREHOLE_LOG, {project.path(), "--locations", list.path(), "-o", c.output},
        BOREHOLE_TEST_DATA, 30);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "virtual-borehole-log: " + c.output + ": cannot write: it is " + c.input +
                           " of the run\n");
    EXPECT_EQ(fileContent(c.output), before);
    EXPECT_TRUE(entriesBeside(c.output).empty());
  }
}

TEST(LogOutput, AnEmptyOutputIsAUsageError) {
  const RunResult run = runProgram(BOREHOLE_LOG, {"column.prj", "-o", ""}, BOREHOLE_TEST_DATA, 30);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "virtual-borehole-log: --output: expected a file or -, found nothing\n");
}

// Regression: Ctrl-C or SIGTERM during a run left the hidden temporary
// beside the output. The run waits on a list from a FIFO nobody writes yet.
TEST(LogOutput, ASignalThatEndsTheRunLeavesNoTemporary) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const TempFile out("old\n", ".csv");
    const TempFile fifo("", ".fifo");
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(BOREHOLE_TEST_DATA) != 0) ::_exit(126);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(BOREHOLE_LOG, BOREHOLE_LOG, "column.prj", "--locations", fifo.c_str(), "-o",
              out.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Opening the FIFO's writing end waits for the run to open it to read,
    // which it does once its output, and so its temporary, is made.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(entriesBeside(out.path()).size(), 1u);  // the temporary
    ::kill(pid, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(fileContent(out.path()), "old\n");
    EXPECT_TRUE(entriesBeside(out.path()).empty());
  }
}

// Regression: every outside location's message was held until the end,
// 107 MB for 400 000 of them. The first 20 are said, then one line counts
// the rest.
TEST(LogOutput, ManyOutsideLocationsAreSaidTwentyThenCounted) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "999," + std::to_string(i) + "\n";
  text += "160,150\n";
  const TempFile list(text, ".txt");
  const RunResult run = runProgram(
      BOREHOLE_LOG, {"column.prj", "--format", "csv", "--locations", list.path()},
      BOREHOLE_TEST_DATA, 30);
  EXPECT_EQ(run.exitStatus, 1);
  std::vector<std::string> lines;
  std::istringstream err(run.err);
  for (std::string line; std::getline(err, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 21u) << run.err;
  EXPECT_EQ(lines[19].rfind("virtual-borehole-log: " + list.path() + ":20: the location (999, 19)",
                            0),
            0u);
  EXPECT_EQ(lines[20], "virtual-borehole-log: 5 more locations lie outside a grid: 25 in all, "
                       "of 26");
  EXPECT_NE(run.out.find("\n160,150,2,2,10,1,Lower,60,"), std::string::npos);
}

// A run of many locations is taken in parts, each reading the grids again:
// its records are those of the locations one at a time, in order; the
// grid's warning is said once, and the outside locations are said and
// counted over the whole run.
TEST(LogOutput, ManyLocationsTakenInPartsWriteWhatEachWritesAlone) {
  auto alone = [](const char* at) {
    const RunResult run = runProgram(
        BOREHOLE_LOG, {"word_at_node.prj", "--format", "csv", "--at", at}, BOREHOLE_TEST_DATA, 30);
    return run.out.substr(run.out.find('\n') + 1);
  };
  // The grid's nodes in turn (X 0 ... 300, Y 0 ... 200), those of its
  // first row in the first half of the list and of its last in the second,
  // so that parts want different nodes; one location in 5000 outside.
  std::vector<std::string> at, records;
  for (int node = 0; node < 12; ++node) {
    at.push_back(std::to_string(node % 4 * 100) + "," + std::to_string(node / 4 * 100));
    records.push_back(alone(at.back().c_str()));
  }
  const std::string outside = alone("999,0");
  std::string text, expected = "x,y,column,row,node,slice,name,value,thickness,status,low,high,"
                               "thickness_low,thickness_high,id,depth\n";
  const int count = 200000;
  for (int i = 0; i < count; ++i) {
    const bool out = i % 5000 == 7;
    const auto node = static_cast<std::size_t>(i % 4 + (i < count / 2 ? 0 : 8));
    text += (out ? "999,0" : at[node]) + "\n";
    expected += out ? outside : records[node];
  }
  const TempFile list(text, ".txt");
  const RunResult run = runProgram(
      BOREHOLE_LOG, {"word_at_node.prj", "--format", "csv", "--locations", list.path()},
      BOREHOLE_TEST_DATA, 60);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(run.out == expected);
  std::vector<std::string> lines;
  std::istringstream err(run.err);
  for (std::string line; std::getline(err, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 22u) << run.err;
  // The second half reads node 10, whose field holds a word: once said, as
  // its first part is read.
  EXPECT_EQ(lines[14].rfind("virtual-borehole-log: warning: word_at_node_10.grd:8: ", 0), 0u);
  EXPECT_EQ(lines[20].rfind(
                "virtual-borehole-log: " + list.path() + ":95008: the location (999, 0)", 0),
            0u);
  EXPECT_EQ(lines[21], "virtual-borehole-log: 20 more locations lie outside a grid: 40 in all, "
                       "of 200000");
}

}  // namespace
}  // namespace borehole
