/*
 * Holds the program-wide state that the GLUT display callback draws, fills it from a project, and
 * binds keys that move the location or rescale the column and then redraw every registered window.
 * A single timer checks all recorded X windows through the GLX display, catching BadWindow errors
 * with a temporary handler, and leaves the GLUT main loop once any window is gone. Location moves
 * go through the stored ColumnAt; the vertical scale changes only in apply.
 */
#include "render/gl/borehole_gl.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <utility>

#include "frame/frame.h"
#include "frame/view_keys.h"

namespace borehole {

int numberLayers = 0;
int numLayers = 0;
std::vector<std::string> slName;
std::vector<float> red, green, blue;
double prjParams[3] = {0, 0, 0};
std::vector<double> zValue;
ValueSense valueSense = ValueSense::elevation;

namespace {

constexpr unsigned kWindowCheckMs = 100;
Display* gDisplay = nullptr;
std::vector<Window> gWindows;  // the program's windows, each looked for
bool gWindowMissing = false;

int noteMissingWindow(Display*, XErrorEvent* error) {
  // Only BadWindow marks the window missing; other errors are swallowed while this handler is
  // installed.
  if (error->error_code == BadWindow) gWindowMissing = true;
  return 0;
}

// Once a window is gone, GLUT's clean-up still names it: nothing to say.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Whether the window still exists: one round trip, its error caught here
// rather than ending the process.
bool windowExists(Window window) {
  // The first sync drains errors from earlier requests so they do not reach noteMissingWindow. The
  // second sync waits for the query's reply or error while that handler is still installed.
  XSync(gDisplay, False);
  gWindowMissing = false;
  const auto previous = XSetErrorHandler(noteMissingWindow);
  XWindowAttributes attributes;
  const Status found = XGetWindowAttributes(gDisplay, window, &attributes);
  XSync(gDisplay, False);
  XSetErrorHandler(previous);
  return found != 0 && !gWindowMissing;
}

void checkWindow(int) {
  // The timer re-arms only while every window is found; otherwise the error handler is switched to
  // ignoreErrors and the loop is told to return.
  const bool all = std::all_of(gWindows.begin(), gWindows.end(), windowExists);
  if (all) {
    glutTimerFunc(kWindowCheckMs, checkWindow, 0);
    return;
  }
  XSetErrorHandler(ignoreErrors);
  glutLeaveMainLoop();
}

GridLattice gGrid;
ColumnAt gColumnAt;
std::vector<int> gShowing;  // the windows that show the location or the scale

void redrawAll() {
  for (const int window : gShowing) glutPostWindowRedisplay(window);
}

// The view the state shows, changed by key and drawn again.
void apply(ViewKey key) {
  const View view{{prjParams[0], prjParams[1]}, prjParams[2]};
  // With Shift held the move is kShiftNodes node spacings; otherwise it is one.
  const int nodes = (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0 ? kShiftNodes : 1;
  const View next = viewAfter(view, key, gGrid, nodes);
  if (next.at.x != view.at.x || next.at.y != view.at.y) {
    // A refused move returns before the scale is touched, so nothing changes. A move that succeeds
    // has already redrawn.
    if (!moveLocation(next.at)) return;
  }
  prjParams[2] = next.verticalScale;
  redrawAll();
}

void onKey(unsigned char key, int, int) {
  // 27 is the Escape character.
  if (key == 'q' || key == 27) glutLeaveMainLoop();
}

void onSpecialKey(int key, int, int) {
  switch (key) {
    case GLUT_KEY_LEFT: apply(ViewKey::left); break;
    case GLUT_KEY_RIGHT: apply(ViewKey::right); break;
    case GLUT_KEY_DOWN: apply(ViewKey::down); break;
    case GLUT_KEY_UP: apply(ViewKey::up); break;
    case GLUT_KEY_PAGE_UP: apply(ViewKey::pageUp); break;
    case GLUT_KEY_PAGE_DOWN: apply(ViewKey::pageDown); break;
    default: break;
  }
}

}  // namespace

void exploreWithKeys(const GridLattice& grid, ColumnAt columnAt) {
  gGrid = grid;
  gColumnAt = std::move(columnAt);
  showsTheLocation();
}

void showsTheLocation() {
  // glutGetWindow names the current window, so this must run while the target window is current.
  gShowing.push_back(glutGetWindow());
  glutKeyboardFunc(onKey);
  glutSpecialFunc(onSpecialKey);
}

bool moveLocation(Location at) {
  std::optional<std::vector<double>> values = gColumnAt(at);
  // Where columnAt gives nothing, zValue and prjParams keep the old location's column.
  if (!values) return false;
  zValue = std::move(*values);
  prjParams[0] = at.x;
  prjParams[1] = at.y;
  redrawAll();
  return true;
}

void endWithTheWindow() {
  // With this option freeglut makes glutMainLoop return when a window is closed, instead of
  // exiting the process.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  gDisplay = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  // Without a current display or drawable, the window is not watched.
  if (gDisplay == nullptr || window == 0) return;
  gWindows.push_back(window);
  // One timer looks for every window.
  if (gWindows.size() == 1) glutTimerFunc(kWindowCheckMs, checkWindow, 0);
}

void fillBoreholeState(const Project& project, const std::vector<double>& values,
                       ValueSense sense) {
  // Refused here, before any window, not in the display callback.
  layoutFrame(project, values, sense);
  // The frame laid out above is discarded; that call only throws on a column that cannot be drawn.
  numberLayers = project.sliceCount();
  numLayers = numberLayers;
  for (const Slice& slice : project.slices) {
    slName.push_back(slice.name);
    const std::array<float, 3> colour = colourOf(slice);
    red.push_back(colour[0]);
    green.push_back(colour[1]);
    blue.push_back(colour[2]);
  }
  prjParams[0] = project.location.x;
  prjParams[1] = project.location.y;
  prjParams[2] = project.verticalScale;
  zValue = values;
  valueSense = sense;
}

void myInit() {
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
}

void RenderString(float x, float y, void* font, const char* string) {
  // The colour of bitmap text is fixed when the raster position is set.
  glColor3f(1.0f, 1.0f, 1.0f);
  glRasterPos2f(x, y);
  for (const char* c = string; *c != '\0'; ++c) {
    glutBitmapCharacter(font, static_cast<unsigned char>(*c));
  }
}

void showBorehole() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With no slices, only the clear and the buffer swap happen.
  if (numberLayers > 0) {
    const Frame frame = layoutFrame(numberLayers, zValue, prjParams[2], red, green, blue, slName,
                                    valueSense);
    glBegin(GL_QUADS);
    // Each band is one quad, with its corners in the order top-left, top-right, bottom-right,
    // bottom-left.
    for (const Band& band : frame.bands) {
      glColor4f(band.colour.red, band.colour.green, band.colour.blue, 1.0f);
      glVertex2f(band.left, band.top);
      glVertex2f(band.right, band.top);
      glVertex2f(band.right, band.bottom);
      glVertex2f(band.left, band.bottom);
    }
    glEnd();
    for (const Label& label : frame.valueLabels) {
      RenderString(label.x, label.y, GLUT_BITMAP_9_BY_15, label.text.c_str());
    }
    for (const Label& label : frame.thicknessLabels) {
      RenderString(label.x, label.y, GLUT_BITMAP_9_BY_15, label.text.c_str());
    }
  }
  glutSwapBuffers();
}

}  // namespace borehole
