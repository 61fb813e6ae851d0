// The borehole window's drawing: the GL set-up, the display callback, the
// keys and bitmap text. The only unit that touches GL.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/lattice.h"
#include "core/value_sense.h"
#include "project/project.h"

namespace borehole {

// The program-wide state the display callback draws from: written by
// fillBoreholeState before the event loop starts, then only by the keys
// (exploreWithKeys) and the map's clicks (moveLocation).
extern int numberLayers;                // the slice count n
extern int numLayers;                   // the same n
extern std::vector<std::string> slName;  // the slices' names
extern std::vector<float> red, green, blue;  // colours as intensities (/ 256)
extern double prjParams[3];             // location X, location Y, vertical scale
extern std::vector<double> zValue;      // each slice's value at the location
extern ValueSense valueSense;           // which way the values run

// Fills the state from project and the values at its location (one per
// slice, NaN where blank: drawnValues), read in sense: the column runs down
// from slice 0 in either. Refuses, as InputError, a column the frame cannot
// draw, as layoutFrame refuses it (a vertical scale of 0).
void fillBoreholeState(const Project& project, const std::vector<double>& values,
                       ValueSense sense = ValueSense::elevation);

// One-time GL state: smooth shading, black clear colour, clear depth 1.
void myInit();

// Makes the event loop return, for the program to end with status 0, when
// the window goes: closed through the window manager, or destroyed by
// another X client (which GLUT itself never notices: the program's windows
// are then looked for every 100 ms). Call once for each window, right after
// it is created, while its context is current.
void endWithTheWindow();

// The values at a map location, one per slice, for the window to draw
// there; none where the column cannot be drawn, the callee having said why.
using ColumnAt = std::function<std::optional<std::vector<double>>(Location at)>;

// Binds the window's keys, for the window made current: the arrows move the
// location north, south, east or west by one node spacing of grid (slice
// 0's lattice; viewAfter), by ten with Shift, and draw the
// column that columnAt gives there, the location staying where columnAt
// gives none; PageUp halves the vertical scale and PageDown doubles it; q
// and Escape make the event loop return, for the program to end with
// status 0. Until a key is pressed the window is as without them. Call
// after fillBoreholeState.
void exploreWithKeys(const GridLattice& grid, ColumnAt columnAt);

// Binds the same keys to the window made current, and has it drawn again
// whenever the location or the scale changes, as the column window is.
// Call after exploreWithKeys.
void showsTheLocation();

// Moves the location to at, as the arrow keys do: the column that columnAt
// gives there (exploreWithKeys) is drawn, and every window that shows the
// location is drawn again. Where columnAt gives none, nothing changes and
// it returns false.
bool moveLocation(Location at);

// The display callback: draws the whole frame and swaps the buffers.
void showBorehole();

// Draws string in a GLUT bitmap font starting at (x, y) on its baseline, in
// white; leaves the current colour white.
void RenderString(float x, float y, void* font, const char* string);

}  // namespace borehole
