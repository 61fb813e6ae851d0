// Test support: runs a program to its end, with a time limit, and keeps
// what it wrote.
#pragma once

#include <cstddef>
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
// without DISPLAY, killing it after seconds. A non-zero addressSpace limits
// the program's address space to that many bytes (RLIMIT_AS), so that an
// allocation beyond it fails at once rather than being overcommitted.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, double seconds,
                     std::size_t addressSpace = 0);

// Whether this build runs under AddressSanitizer, whose shadow memory does
// not fit under an address-space limit.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace borehole
