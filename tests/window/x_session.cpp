/*
 * Runs a screenless X server (Xvfb) for the life of one object, starts programs against it, and
 * drives and reads their windows. The constructor forks Xvfb, learns its display number through a
 * pipe and opens one connection, which findWindow, geometry, capture, press and click all share.
 * launch forks each program with DISPLAY set to that server and records its pid, so the destructor
 * can kill those programs before closing the connection and stopping the server. findWindow and
 * waitForExit poll every 0.05 seconds up to a limit, and capture turns the server's pixels into an
 * Image of RGB components.
 */
#include "x_session.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace borehole {
namespace {

// The position of the lowest set bit, so a masked pixel shifts down to its component: a red mask
// of 0xff0000 gives 16. A zero mask gives 0.
int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Depth-first from w: the first window whose name equals title exactly, w itself before its
// children; None when nothing matches or the tree cannot be queried.
Window findIn(Display* d, Window w, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name != nullptr) {
    const bool match = title == name;
    XFree(name);
    if (match) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return None;
  Window found = None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    found = findIn(d, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

// Splits seconds into whole seconds and nanoseconds for nanosleep: 0.05 gives {0, 50000000}.
void sleepSeconds(double seconds) {
  timespec t{static_cast<time_t>(seconds),
             static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
  nanosleep(&t, nullptr);
}

XSession::XSession() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  server_ = fork();
  if (server_ == 0) {
    // The child may be killed only as the parent dies; the pipe's read end is closed so only the
    // parent reads the display number.
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that crashed
    close(pipeFds[0]);
    const std::string fd = std::to_string(pipeFds[1]);
    const int devnull = ::open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // -displayfd makes Xvfb choose a free display number and write it, ending in a newline, to the
    // pipe.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
           "1280x1280x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end closed, read returns 0 once Xvfb exits without writing, so the
  // loop below cannot hang.
  close(pipeFds[1]);
  char number[16] = {};
  ssize_t got = 0;
  for (;;) {
    // Reads until a newline, end of file or 15 bytes, leaving the last byte zero; "1\n" gives got
    // = 2 and a display name of ":1".
    const ssize_t n = read(pipeFds[0], number + got, sizeof number - 1 - static_cast<std::size_t>(got));
    if (n <= 0) break;
    got += n;
    if (number[got - 1] == '\n') break;
  }
  close(pipeFds[0]);
  if (got <= 0) {
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
  }
  name_ = ":" + std::string(number, static_cast<std::size_t>(got - 1));
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + name_);
  // Xlib's default handler ends the process on any error, such as reading a
  // window that goes away; a test reports what it sees instead.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

XSession::~XSession() {
  // Launched programs go first, while the server they draw on still runs; kill succeeds only for a
  // pid not yet reaped, and only those are waited for.
  for (const pid_t pid : launched_) {
    if (kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
  }
  if (display_ != nullptr) XCloseDisplay(display_);
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

pid_t XSession::launch(const std::string& program, const std::vector<std::string>& args,
                       const std::string& errorsTo) {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!errorsTo.empty()) {
      // Opened without O_CREAT, so errorsTo must already exist; it is emptied and becomes the
      // program's standard error.
      const int errors = ::open(errorsTo.c_str(), O_WRONLY | O_TRUNC);
      if (errors < 0) _exit(127);
      dup2(errors, 2);
      close(errors);
    }
    setenv("DISPLAY", name_.c_str(), 1);
    // In a sanitizer build: the GL driver, loaded by the toolkit, leaves a
    // few blocks of its own at exit; the program's own memory is checked by
    // every other test.
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // A program that cannot be executed ends with 127, the status waitForExit then reports.
    _exit(127);
  }
  launched_.push_back(pid);
  return pid;
}

Window XSession::findWindow(const std::string& title, double seconds) {
  // About seconds / 0.05 + 1 tries: a limit of 20 gives some 400 searches.
  for (double waited = 0; waited <= seconds; waited += 0.05) {
    const Window w = findIn(display_, DefaultRootWindow(display_), title);
    if (w != None) return w;
    sleepSeconds(0.05);
  }
  return None;
}

void XSession::geometry(Window w, int& x, int& y, int& width, int& height) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, w, &attributes);
  Window child;
  // The window's origin in root coordinates, so x and y give its place on the screen, not within a
  // parent.
  XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  width = attributes.width;
  height = attributes.height;
}

Image XSession::capture(Window w) {
  // Sends earlier requests, such as a resize or key events, to the server before the pixels are
  // read.
  XSync(display_, False);
  XWindowAttributes attributes;
  Image image;
  // A window not yet mapped has no pixels to read: an empty image, and the
  // caller waits on.
  if (!XGetWindowAttributes(display_, w, &attributes) || attributes.map_state != IsViewable) {
    return image;
  }
  XImage* x = XGetImage(display_, w, 0, 0, static_cast<unsigned>(attributes.width),
                        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (x == nullptr) return image;
  image.width = attributes.width;
  image.height = attributes.height;
  // Each component keeps its mask's width; on the 24-bit screen each lies in 0 to 255.
  const int rs = shiftOf(x->red_mask), gs = shiftOf(x->green_mask), bs = shiftOf(x->blue_mask);
  for (int row = 0; row < image.height; ++row) {
    for (int col = 0; col < image.width; ++col) {
      const unsigned long p = XGetPixel(x, col, row);
      image.pixels.push_back({static_cast<int>((p & x->red_mask) >> rs),
                              static_cast<int>((p & x->green_mask) >> gs),
                              static_cast<int>((p & x->blue_mask) >> bs)});
    }
  }
  XDestroyImage(x);
  return image;
}

void XSession::press(Window w, KeySym key) {
  XEvent event{};
  event.xkey.display = display_;
  event.xkey.window = w;
  event.xkey.root = DefaultRootWindow(display_);
  event.xkey.same_screen = True;
  // The keycode comes from the server's keymap, so the viewer sees the key it would get from a
  // real press.
  event.xkey.keycode = XKeysymToKeycode(display_, key);
  event.xkey.time = CurrentTime;
  for (const int type : {KeyPress, KeyRelease}) {
    event.type = type;
    XSendEvent(display_, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display_);
}

void XSession::click(Window w, int x, int y) {
  XEvent event{};
  event.xbutton.display = display_;
  event.xbutton.window = w;
  event.xbutton.root = DefaultRootWindow(display_);
  event.xbutton.same_screen = True;
  event.xbutton.time = CurrentTime;
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.button = Button1;
  int left = 0, top = 0, width = 0, height = 0;
  geometry(w, left, top, width, height);
  event.xbutton.x_root = left + x;
  event.xbutton.y_root = top + y;
  for (const int type : {ButtonPress, ButtonRelease}) {
    event.type = type;
    // The release reports Button1 as held, since the press before it put it down.
    event.xbutton.state = type == ButtonPress ? 0 : Button1Mask;
    XSendEvent(display_, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               &event);
  }
  XFlush(display_);
}

int waitForExit(pid_t pid, double seconds) {
  for (double waited = 0; waited <= seconds; waited += 0.05) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      // A process ended by a signal gives 128 plus its number: SIGKILL gives 137.
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    }
    sleepSeconds(0.05);
  }
  // A process still running at the limit is killed and reaped, and -1 tells the caller it never
  // ended.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace borehole
