/*
 * Shows a map picture in a GLUT window and lets a left click move the location. showMap stores the
 * pixel layout, the picture and the outside handler in file-scope globals, opens a window the
 * picture's size, and registers display, reshape and mouse callbacks that read those globals. The
 * display callback draws the picture rows downward from the top-left corner, writes its labels,
 * and draws the cross at the location read from prjParams. A click becomes a map point through
 * clickAt: inside points move the location, and any other point goes to the stored handler.
 * showMap has to fill the globals before GLUT runs any of the callbacks.
 */
#include "render/gl/map_gl.h"

// For glWindowPos, which places the picture without clipping its corner.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "frame/view_keys.h"
#include "render/gl/borehole_gl.h"

namespace borehole {
namespace {

static_assert(sizeof(MapColour) == 3, "the picture's pixels go to GL as RGB bytes");

MapPixels gPixels;
MapPicture gPicture;
ClickOutside gOutside;
std::string gTitle;
double gSpacing = 0;  // slice 0's node spacing, for the title's digits

// Built fresh from the first two prjParams on each call, so each redraw and click sees the
// location as it stands now.
Location location() { return {prjParams[0], prjParams[1]}; }

// One filled quad in the rectangle's colour, in the y-down pixel units that reshapeTheMap sets up.
void fill(const MapRect& rect) {
  glColor3ub(rect.colour.red, rect.colour.green, rect.colour.blue);
  glBegin(GL_QUADS);
  glVertex2i(rect.x, rect.y);
  glVertex2i(rect.x + rect.width, rect.y);
  glVertex2i(rect.x + rect.width, rect.y + rect.height);
  glVertex2i(rect.x, rect.y + rect.height);
  glEnd();
}

void showTheMap() {
  const std::string title = mapTitle(location(), gSpacing);
  // The window is retitled only when the text changes, not on every redraw.
  if (title != gTitle) {
    glutSetWindowTitle(title.c_str());
    gTitle = title;
  }
  glClear(GL_COLOR_BUFFER_BIT);
  // Rows from the top: drawn down from the window's top-left corner.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL window coordinates count up from the bottom, so the window's height puts the raster
  // position at its top edge.
  glWindowPos2i(0, glutGet(GLUT_WINDOW_HEIGHT));
  glPixelZoom(1, -1);
  glDrawPixels(gPicture.width, gPicture.height, GL_RGB, GL_UNSIGNED_BYTE,
               gPicture.pixels.data());
  // Restores the zoom so that no later pixel drawing is flipped.
  glPixelZoom(1, 1);
  for (const MapLabel& label : gPicture.labels) {
    RenderString(static_cast<float>(label.x), static_cast<float>(label.y), GLUT_BITMAP_9_BY_15,
                 label.text.c_str());
  }
  // The cross is drawn after the picture and the labels, so it lies on top of them.
  for (const MapRect& rect : crossAt(gPixels.fit, location())) fill(rect);
  glutSwapBuffers();
}

// Pixels from the top-left corner, as the frame counts them.
void reshapeTheMap(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // With top 0 and bottom height, y grows downward one unit per pixel, as in GLUT's mouse
  // coordinates.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void onClick(int button, int state, int x, int y) {
  // Only a left-button press counts; releases and other buttons are ignored.
  if (button != GLUT_LEFT_BUTTON || state != GLUT_DOWN) return;
  const MapClick click = clickAt(gPixels, x, y, gPicture.picks);
  if (!click.inside) {
    gOutside(click.at, location());
    return;
  }
  moveLocation(click.at);
}

}  // namespace

void showMap(MapPixels pixels, MapPicture picture, int x, int y, ClickOutside outside) {
  gPixels = std::move(pixels);
  gPicture = std::move(picture);
  gOutside = std::move(outside);
  const Location spacing = nodeSpacing(gPixels.lattice);
  // The smaller spacing without its sign: spacing (25, -50) gives 25.
  gSpacing = std::min(std::fabs(spacing.x), std::fabs(spacing.y));
  glutInitWindowSize(gPicture.width, gPicture.height);
  glutInitWindowPosition(x, y);
  gTitle = mapTitle(location(), gSpacing);
  glutCreateWindow(gTitle.c_str());
  endWithTheWindow();
  glutDisplayFunc(showTheMap);
  glutReshapeFunc(reshapeTheMap);
  glutMouseFunc(onClick);
  showsTheLocation();
  // Set after glutCreateWindow because the clear colour belongs to the GL context that the new
  // window made current.
  glClearColor(kMapBackground.red / 255.0f, kMapBackground.green / 255.0f,
               kMapBackground.blue / 255.0f, 1.0f);
}

}  // namespace borehole
