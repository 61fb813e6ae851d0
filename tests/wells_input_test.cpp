// virtual-borehole-log end to end on well files that are no regular file:
// standard input, /dev/stdin, a process substitution and a FIFO, each read
// once and giving the picks of the same file on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/fed_fifo.h"
#include "support/run_program.h"

namespace borehole {
namespace {

// OP_1's picks on wells/flat.prj, as in the case
// WellPicksInCsvGiveMdPlaceValueAndTvd: TVDSS 100 at 25/95 of MD 100 ... 200.
const char kPicks[] =
    "well,slice,name,md,x,y,z,direction,status,tvd,md_from,md_to\n"
    "OP_1,0,Top,126.3157894736842,1002.6315789473684,2001.3157894736842,100,down,ok,125,,\n"
    "OP_1,1,Base,233.14917127071823,1016.6298342541436,2008.3149171270718,200,down,ok,225,,\n";

// Each of these once printed the header alone, nothing, or no well, with
// exit status 0: the file was opened again, and a pipe gives its bytes once.
TEST(WellsInput, AWellFileFromAPipeGivesThePicksOfTheFile) {
  const std::string log = std::string("'") + BOREHOLE_LOG + "'";
  const std::string run = log + " wells/flat.prj --values depth --format csv --wells ";
  const struct {
    const char* what;
    std::string script;
  } cases[] = {
      {"-", "cat wells/op_1.csv | " + run + "-"},
      {"/dev/stdin", "cat wells/op_1.csv | " + run + "/dev/stdin"},
      {"a process substitution", run + "<(cat wells/op_1.csv)"},
      {"an RMS well", "cat wells/op_1.w | " + run + "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = runProgram("/bin/bash", {"-c", c.script}, BOREHOLE_TEST_DATA, 30);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kPicks);
  }
  // A FIFO that a writer feeds the file once, as `cat op_1.csv > w.fifo &`.
  std::ifstream in(std::string(BOREHOLE_TEST_DATA) + "/wells/op_1.csv", std::ios::binary);
  const FedFifo fifo(std::string(std::istreambuf_iterator<char>(in), {}), "w.csv");
  const RunResult r = runProgram(BOREHOLE_LOG,
                                 {"wells/flat.prj", "--values", "depth", "--format", "csv",
                                  "--wells", fifo.path()},
                                 BOREHOLE_TEST_DATA, 30);
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, kPicks);
}

TEST(WellsInput, StandardInputGivenTwiceIsAUsageError) {
  const RunResult r = runProgram(
      BOREHOLE_LOG, {"wells/flat.prj", "--wells", "-", "wells/op_1.csv", "-"}, BOREHOLE_TEST_DATA,
      30);
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--wells: - (standard input) is given more than once; it can be read "
                       "once"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace borehole
