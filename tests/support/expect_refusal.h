// Test support: a refusal is an InputError with the file, the line and the
// message expected.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/input_error.h"

namespace borehole {

// A row of a refusal table: a text, and the line and message it is refused
// with.
struct RefusalCase {
  const char* what;
  std::string text;
  int line;
  const char* message;
};

template <class Action>
void expectRefusal(Action action, const std::string& file, int line,
                   const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), file);
    EXPECT_EQ(e.line(), line);
    EXPECT_EQ(e.message(), message);
  }
}

}  // namespace borehole
