// Test support: a screenless X server, a program started on it, and its
// window's pixels read back from the server.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/image.h"

namespace borehole {

// Xvfb on a display number of its own choosing, stopped with the session.
class XSession {
public:
  XSession();  // throws std::runtime_error when the server does not start
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  Display* display() const { return display_; }
  const std::string& name() const { return name_; }

  // Starts program with args on this display, its standard error going to
  // the file errorsTo when one is named; returns its process id.
  pid_t launch(const std::string& program, const std::vector<std::string>& args,
               const std::string& errorsTo = "");

  // The first window titled title, waiting up to seconds; None when none.
  Window findWindow(const std::string& title, double seconds);

  // The window's place on the screen and its size.
  void geometry(Window w, int& x, int& y, int& width, int& height);

  Image capture(Window w);

  // Captures until accept(image) holds or seconds pass; the last image.
  template <class Accept>
  Image waitFor(Window w, double seconds, Accept accept);

  // Sends the window the key a user would press, pressed and released.
  void press(Window w, KeySym key);
  // Sends the window a click of the left button at (x, y), in its pixels
  // from its top-left corner, pressed and released.
  void click(Window w, int x, int y);

private:
  pid_t server_ = -1;
  std::vector<pid_t> launched_;  // killed with the session if still running
  Display* display_ = nullptr;
  std::string name_;
};

// Waits up to seconds for the process to end; its exit status, or -1 when
// it is still running (it is then killed), or 128 + signal.
int waitForExit(pid_t pid, double seconds);

void sleepSeconds(double seconds);

template <class Accept>
Image XSession::waitFor(Window w, double seconds, Accept accept) {
  Image image;
  for (double waited = 0; waited <= seconds; waited += 0.05) {
    image = capture(w);
    if (accept(image)) break;
    sleepSeconds(0.05);
  }
  return image;
}

}  // namespace borehole
