/*
 * Checks OutputFile, which buffers writes to a stream and makes them the output's content only
 * when commit is called. For a path, the bytes go to a temporary entry beside the target until
 * commit; without a commit the old content stays and the temporary is removed. A descriptor
 * constructor takes a name to use in messages, and write failures surface once, as an InputError
 * at commit. The remaining cases cover mode, symbolic and hard links, FIFOs, a pipe whose reader
 * has gone, permissions, and paths that cannot be written.
 */
#include "render/output_file.h"

#include <dirent.h>
#include <sys/wait.h>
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
    // kRecords overflows the buffer, so bytes have already been written somewhere, yet the target
    // still holds its old content.
    EXPECT_EQ(fileContent(file.path()), "old\n");  // not yet
    // That somewhere is one extra entry in the target's folder: the temporary.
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
    // Even flushed bytes vanish when the object is destroyed without a commit.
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
  // lstat does not follow the link, so this checks that the link itself survives and only its
  // target changed.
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
  // Opening the read end with O_NONBLOCK returns at once; with a reader present, opening the FIFO
  // for writing does not block.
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
  // The name given here is what refusals report in place of a path.
  OutputFile out(full, "standard output");
  out.stream() << kRecords;
  // /dev/full fails every write with ENOSPC; the stream goes bad as soon as a full block is
  // written out.
  EXPECT_FALSE(out.stream());  // a block went out and failed
  out.stream() << "more";
  // The later write and the commit add no second message.
  expectRefusal([&] { out.commit(); }, "standard output", 0,
                "cannot write: No space left on device");
  // A failed write leaves the output open, unlike the pipe whose reader has gone.
  EXPECT_FALSE(out.closed());
  ::close(full);
}

TEST(OutputFile, AFailedFirstBlockIsSaidAtTheCommit) {
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  OutputFile out(full, "standard output");
  // Five bytes stay in the buffer, so the failure first shows when commit writes them out.
  out.stream() << "short";
  expectRefusal([&] { out.commit(); }, "standard output", 0,
                "cannot write: No space left on device");
  ::close(full);
}

TEST(OutputFile, APipeWhoseReaderHasGoneIsClosedNotFailed) {
  // With SIGPIPE ignored, a write to a pipe without a reader fails with EPIPE instead of ending
  // the process; the old handler is restored at the end.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  {
    OutputFile out(ends[1], "standard output");
    out.stream() << kRecords;
    EXPECT_NO_THROW(out.commit());
    // A reader that has gone counts as the output being closed, not as a failed write.
    EXPECT_TRUE(out.closed());
  }
  ::close(ends[1]);
  std::signal(SIGPIPE, previous);
}

TEST(OutputFile, RefusesAFolderAndAFolderItCannotWriteIn) {
  // Both are refused at construction, before anything is written.
  expectRefusal([] { OutputFile out("."); }, ".", 0, "cannot write: it is a folder, not a file");
  expectRefusal([] { OutputFile out("no-such-folder/out.csv"); }, "no-such-folder/out.csv", 0,
                "cannot write: cannot make a temporary file in its folder: No such file or "
                "directory");
}

}  // namespace
}  // namespace borehole

namespace borehole {
namespace {

TEST(OutputFile, WritesTheTargetOfADanglingLinkAndKeepsTheLink) {
  // The TempFile only supplies a unique name; neither the link nor the target exists yet.
  const TempFile place("", ".csv");
  const std::string target = place.path() + ".target";
  const std::string link = place.path() + ".link";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  {
    OutputFile out(link);
    out.stream() << "new\n";
    out.commit();
  }
  struct stat info {};
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  // The missing target is created through the link.
  EXPECT_EQ(fileContent(target), "new\n");
  ::unlink(link.c_str());
  ::unlink(target.c_str());
}

// Regression: the rename put a new file under one name and left the other
// links with the old content.
TEST(OutputFile, AFileOfSeveralHardLinksStaysOneFile) {
  const TempFile file("old\n", ".csv");
  const std::string other = file.path() + ".other";
  // other is a second name for the same inode.
  ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  {
    OutputFile out(file.path());
    out.stream() << kRecords;
    EXPECT_EQ(fileContent(other), "old\n");  // not before the commit
    out.commit();
  }
  EXPECT_EQ(fileContent(file.path()), kRecords);
  EXPECT_EQ(fileContent(other), kRecords);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // The same inode shows the new content was written into the existing file rather than renamed
  // over it.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_TRUE(entriesBeside(file.path()).size() == 1u);  // the other link alone
  ::unlink(other.c_str());
}

// Regression: a read-only file was replaced, where the shell's > refuses.
// Run as an ordinary user: root may write anything.
TEST(OutputFile, RefusesAFileTheUserMayNotWrite) {
  const TempFile file("old\n", ".csv");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  // The child can drop root without affecting the test process, and its exit status reports the
  // outcome.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group is changed before the user, because after setuid a non-root process can no longer
    // change its group.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    try {
      OutputFile out(file.path());
      out.stream() << "new\n";
      out.commit();
    } catch (const InputError& e) {
      ::_exit(e.message() == "cannot write: Permission denied" ? 0 : 1);
    }
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another message, 2: written, 3: no ordinary user";
  // The parent checks that the refused write left the file as it was.
  EXPECT_EQ(fileContent(file.path()), "old\n");
}

TEST(OutputFile, RefusesAnEmptyPath) {
  expectRefusal([] { OutputFile out(""); }, "", 0, "cannot write: the path is empty");
}

TEST(OutputFile, KnowsTheFileItReplaces) {
  const TempFile file("old\n", ".csv");
  const TempFile other("other\n", ".csv");
  const std::string link = file.path() + ".link";
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  const OutputFile out(link);
  // replaces judges by the file a path names: the link and its target are the same file, while
  // another file, a missing path and a path not yet created are not.
  EXPECT_TRUE(out.replaces(file.path()));
  EXPECT_TRUE(out.replaces(link));
  EXPECT_FALSE(out.replaces(other.path()));
  EXPECT_FALSE(out.replaces("no-such-file"));
  const OutputFile fresh(file.path() + ".new");
  EXPECT_FALSE(fresh.replaces(file.path()));
  ::unlink(link.c_str());
}

}  // namespace
}  // namespace borehole
