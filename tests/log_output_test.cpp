// virtual-borehole-log end to end where its output goes: a file given with
// -o, and a pipe whose reader goes away.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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
  // Enough records to fill several blocks, and one outside the grid, which
  // is not reported once nobody reads.
  std::string list = "999,0\n";
  for (int i = 0; i < 3000; ++i) list += std::to_string(i % 300) + ",100\n";
  const TempFile wells(list, ".txt");
  for (const char* format : {"table", "json"}) {
    SCOPED_TRACE(format);
    const RunResult run =
        runIntoAClosedPipe({"column.prj", "--format", format, "--locations", wells.path()});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
}  // namespace borehole
