#include "render/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

const std::string kRecords(100000, 'r');  // more than one block of the buffer

TEST(OutputFile, ReplacesTheFileOnlyWhenCommitted) {
  const TempFile file("old\n", ".csv");
  ::chmod(file.c_str(), 0640);
  {
    OutputFile out(file.path());
    out.stream() << kRecords;
    EXPECT_EQ(fileContent(file.path()), "old\n");  // not yet
    EXPECT_EQ(entriesBeside(file.path()).size(), 1u);
    out.commit();
  }
  EXPECT_EQ(fileContent(file.path()), kRecords);
  EXPECT_TRUE(entriesBeside(file.path()).empty());
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);  // the mode of the file it replaced
}

TEST(OutputFile, ARunThatEndsBeforeItsCommitLeavesTheOldFileAndNoTemporary) {
  const TempFile file("old\n", ".csv");
  {
    OutputFile out(file.path());
    out.stream() << kRecords;
    out.stream().flush();
  }
  EXPECT_EQ(fileContent(file.path()), "old\n");
  EXPECT_TRUE(entriesBeside(file.path()).empty());
}

TEST(OutputFile, WritesThroughASymbolicLinkAndKeepsIt) {
  const TempFile target("old\n", ".csv");
  const std::string link = target.path() + ".link";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  {
    OutputFile out(link);
    out.stream() << "new\n";
    out.commit();
  }
  struct stat info {};
  EXPECT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(fileContent(target.path()), "new\n");
  ::unlink(link.c_str());
}

// Renaming onto a FIFO (or a device such as /dev/null) would put a file in
// its place; it is written to instead.
TEST(OutputFile, WritesToAFifoWithoutReplacingIt) {
  const TempFile place("", ".fifo");
  ::unlink(place.c_str());
  ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0);
  const int reader = ::open(place.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    OutputFile out(place.path());
    out.stream() << "abc";
    out.commit();
  }
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 3);
  EXPECT_STREQ(got, "abc");
  ::close(reader);
  struct stat info {};
  ASSERT_EQ(::stat(place.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(OutputFile, AFailedWriteIsSaidOnceNamingTheOutput) {
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  OutputFile out(full, "standard output");
  out.stream() << kRecords;
  EXPECT_FALSE(out.stream());  // a block went out and failed
  out.stream() << "more";
  expectRefusal([&] { out.commit(); }, "standard output", 0,
                "cannot write: No space left on device");
  EXPECT_FALSE(out.closed());
  ::close(full);
}

TEST(OutputFile, AFailedFirstBlockIsSaidAtTheCommit) {
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  OutputFile out(full, "standard output");
  out.stream() << "short";
  expectRefusal([&] { out.commit(); }, "standard output", 0,
                "cannot write: No space left on device");
  ::close(full);
}

TEST(OutputFile, APipeWhoseReaderHasGoneIsClosedNotFailed) {
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  {
    OutputFile out(ends[1], "standard output");
    out.stream() << kRecords;
    EXPECT_NO_THROW(out.commit());
    EXPECT_TRUE(out.closed());
  }
  ::close(ends[1]);
  std::signal(SIGPIPE, previous);
}

TEST(OutputFile, RefusesAFolderAndAFolderItCannotWriteIn) {
  expectRefusal([] { OutputFile out("."); }, ".", 0, "cannot write: it is a folder, not a file");
  expectRefusal([] { OutputFile out("no-such-folder/out.csv"); }, "no-such-folder/out.csv", 0,
                "cannot write: cannot make a temporary file in its folder: No such file or "
                "directory");
}

}  // namespace
}  // namespace borehole
