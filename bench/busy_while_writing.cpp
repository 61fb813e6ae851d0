// busy_while_writing COMMAND [ARG...]: runs the command with its standard
// output to /dev/null and prints, on one line, its wall seconds, its CPU
// seconds (user + system) over wall, the seconds from its first byte written
// to its exit, and its CPU seconds over wall in that time: how many cores it
// keeps busy while it writes. Exits 1, printing nothing on standard output,
// when the command fails or no write is seen while it runs (it is looked for
// every millisecond).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The bytes the process has passed to write calls so far (any file,
// /dev/null included), or none once it is gone.
std::optional<long long> bytesWritten(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") return value;
  }
  return std::nullopt;
}

// The user and system seconds of the process so far, its finished threads
// included, to the kernel's clock tick; or none once it is gone.
std::optional<double> cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The command name may hold spaces and parentheses: fields are counted
  // from the last ')', after which the state is field 3; utime is field 14.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string skip;
  for (int k = 3; k < 14; ++k) fields >> skip;
  double utime = 0, stime = 0;
  if (!(fields >> utime >> stime)) return std::nullopt;
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: busy_while_writing COMMAND [ARG...]\n", stderr);
    return 2;
  }
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 1;
  }
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    _exit(127);
  }
  std::optional<Clock::time_point> firstWrite;
  double cpuAtFirstWrite = 0;
  int status = 0;
  rusage usage{};
  // Polled every millisecond: a tick of the CPU clock is 10 ms, and the
  // poll itself costs a few microseconds of a core.
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (!firstWrite) {
      const auto now = Clock::now();
      const auto written = bytesWritten(pid);
      const auto cpu = cpuSeconds(pid);
      if (written && cpu && *written > 0) {
        firstWrite = now;
        cpuAtFirstWrite = *cpu;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto end = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "busy_while_writing: %s failed\n", argv[1]);
    return 1;
  }
  if (!firstWrite) {
    std::fprintf(stderr, "busy_while_writing: no write of %s seen while it ran\n", argv[1]);
    return 1;
  }
  const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  const double wall = secondsBetween(start, end);
  const double writing = secondsBetween(*firstWrite, end);
  std::printf("%.3f %.2f %.3f %.2f\n", wall, cpu / wall, writing,
              writing > 0 ? (cpu - cpuAtFirstWrite) / writing : 0.0);
  return 0;
}
