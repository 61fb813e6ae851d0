// The borehole window's drawing: the GL set-up, the display callback and
// bitmap text. The only unit that touches GL.
#pragma once

#include <string>
#include <vector>

#include "model/value_sense.h"
#include "project/project.h"

namespace borehole {

// The program-wide state the display callback draws from: written once by
// fillBoreholeState before the event loop starts, only read after.
extern int numberLayers;                // the slice count n
extern int numLayers;                   // the same n
extern std::vector<std::string> slName;  // the slices' names
extern std::vector<float> red, green, blue;  // colours as intensities (/ 256)
extern double prjParams[3];             // location X, location Y, vertical scale
extern std::vector<double> zValue;      // each slice's value at the location
extern ValueSense valueSense;           // which way the values run

// Fills the state from project and the values at its location (one per
// slice), read in sense: the column runs down from slice 0 in either.
// Refuses, as InputError, a column the frame cannot draw, as layoutFrame
// refuses it.
void fillBoreholeState(const Project& project, const std::vector<double>& values,
                       ValueSense sense = ValueSense::elevation);

// One-time GL state: smooth shading, black clear colour, clear depth 1.
void myInit();

// Makes the event loop return, for the program to end with status 0, when
// the window goes: closed through the window manager, or destroyed by
// another X client (which GLUT itself never notices: the window is then
// looked for every 100 ms). Call once, right after the window is created,
// while its context is current.
void endWithTheWindow();

// The display callback: draws the whole frame and swaps the buffers.
void showBorehole();

// Draws string in a GLUT bitmap font starting at (x, y) on its baseline, in
// white; leaves the current colour white.
void RenderString(float x, float y, void* font, const char* string);

}  // namespace borehole
