// Test support: runs a program to its end, with a time limit, and keeps
// what it wrote.
#pragma once

#include <string>
#include <vector>

namespace borehole {

struct RunResult {
  int exitStatus = -1;  // -1 when it did not exit by itself
  int signal = 0;       // the signal that ended it, 0 when none
  bool timedOut = false;
  std::string out, err;
};

// Runs program with args in folder cwd, standard input from /dev/null and
// without DISPLAY, killing it after seconds.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, double seconds);

}  // namespace borehole
