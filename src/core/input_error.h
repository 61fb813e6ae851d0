// The one error type of the program: a refusal of some input, with the file
// and line it concerns and a message a user can act on.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace borehole {

class InputError : public std::runtime_error {
public:
  // line is 1-based; 0 when the problem has no line (a file that cannot be
  // opened, a location given on the command line). file may be empty.
  InputError(std::string file, int line, const std::string& message)
      : std::runtime_error(compose(file, line, message)),
        file_(std::move(file)), line_(line), message_(message) {}

  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

private:
  static std::string compose(const std::string& file, int line,
                             const std::string& message) {
    std::string text = file;
    if (!file.empty() && line > 0) text += ":" + std::to_string(line);
    if (!text.empty()) text += ": ";
    return text + message;
  }

  std::string file_;
  int line_;
  std::string message_;
};

// A slip in some input that the run goes on after: said on standard error by
// the program, as "PROGRAM: warning: FILE:LINE: message".
struct InputWarning {
  std::string file;
  int line = 0;  // 0 when none
  std::string message;

  std::string text() const {
    std::string where = file;
    if (!file.empty() && line > 0) where += ":" + std::to_string(line);
    return where.empty() ? message : where + ": " + message;
  }
};

}  // namespace borehole
