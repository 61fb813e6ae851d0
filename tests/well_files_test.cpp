// The well files of a run: each opened once, read as often as the run
// needs, and refused when a file changes between two readings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/reread_file.h"
#include "core/text_file.h"
#include "sites/well_path.h"
#include "support/endless_fifo.h"
#include "support/fed_fifo.h"
#include "support/expect_refusal.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

const char kTwoWells[] =
    "well,md,x,y,tvdss\nA,0,1,2,3\nA,10,1,2,13\nB,0,5,6,7\nB,5,5,6,12\nB,9,5,6,16\n";

struct Handed {
  std::string name;
  std::size_t stations;
  bool operator==(const Handed& o) const { return name == o.name && stations == o.stations; }
};

std::vector<Handed> handedBy(WellFiles& files) {
  std::vector<Handed> handed;
  files.each([&](const WellPath& well) { handed.push_back({well.name, well.stations.size()}); });
  return handed;
}

// A pipe once read nothing at its second reading: the header alone came
// out, with exit status 0.
TEST(WellFilesOfARun, APipeIsReadOnceAndGivesItsWellsAtEveryPass) {
  const FedFifo fifo(kTwoWells, "wells.csv");
  WellFiles files({fifo.path()}, nullptr);
  const std::vector<Handed> expected = {{"A", 2}, {"B", 3}};
  EXPECT_EQ(handedBy(files), expected);
  EXPECT_EQ(handedBy(files), expected);
}

void setModified(const std::string& path, const struct timespec& when) {
  const struct timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A well appended while the grids were read once made a later pass run past
// the records of the first.
TEST(WellFilesOfARun, RefusesAFileChangedBetweenTwoPassesBeforeHandingOnAWell) {
  const struct {
    const char* what;
    std::string text;  // written over the file after the first pass
    bool keepTime;     // the time of change set back to the first's
    int line;
    const char* how;
  } cases[] = {
      {"a well appended", std::string(kTwoWells) + "C,0,1,1,1\nC,4,1,1,5\n", false, 0,
       "it held 72 bytes, now 92"},
      {"a digit changed, the time kept",
       "well,md,x,y,tvdss\nA,0,1,2,3\nA,10,1,2,13\nB,0,5,6,7\nB,5,5,6,12\nB,9,5,6,17\n", true,
       0, "its bytes are not those read before"},
      {"the same size, the time changed",
       "well,md,x,y,tvdss\nA,0,1,2,3\nA,10,1,2,13\nB,0,5,6,7\nB,5,5,6,12\nB,9,5,6,17\n", false,
       0, "it was written to"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFile file(kTwoWells, ".csv");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    WellFiles files({file.path()}, nullptr);
    ASSERT_EQ(handedBy(files).size(), 2u);
    std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << c.text;
    struct timespec when = before.st_mtim;
    if (!c.keepTime) when.tv_sec += 10;
    setModified(file.path(), when);
    std::vector<std::string> handed;
    expectRefusal(
        [&] { files.each([&](const WellPath& well) { handed.push_back(well.name); }); },
        file.path(), c.line,
        "the file changed while it was read (" + std::string(c.how) +
            "): give it once it is written in full");
    // Only a change found after the bytes were read lets wells through.
    if (!c.keepTime) {
      EXPECT_TRUE(handed.empty());
    }
  }
}

// An endless pipe was once read up to the limit as lines kept in memory,
// 561 MB of them, before the refusal.
TEST(WellFilesOfARun, RefusesAPipeBeyondTheLimitOnceTheLimitHasCome) {
  const EndlessFifo fifo(TempFile("", ".fifo").path() + "-pipe", "", "1.0\n");
  const std::size_t limit = std::size_t{1} << 20;
  RereadFile file(fifo.path(), "endless", limit);
  std::size_t handed = 0;
  expectRefusal([&] { file.read([&](std::string_view block) { handed += block.size(); }); },
                "endless", 0,
                "the file holds more than the 1 MiB (1048576 bytes) allowed: reading stopped "
                "there");
  EXPECT_LE(handed, limit);
}

// The RMS well of the endless pipe is refused at its head, on line 3, not
// once the limit has come.
TEST(WellFilesOfARun, AnRmsWellIsReadAsItComes) {
  const EndlessFifo fifo(TempFile("", ".fifo").path() + "-pipe", "", "1.0\n");
  expectRefusal([&] { WellFiles({fifo.path()}, nullptr).each([](const WellPath&) {}); },
                fifo.path(), 3, "expected the well head as 'NAME X Y RKB', found '1.0'");
  EXPECT_LT(fifo.written(), static_cast<long long>(kTextFileLimit));
}

}  // namespace
}  // namespace borehole
