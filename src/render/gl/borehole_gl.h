// The borehole window's drawing: the GL set-up, the display callback and
// bitmap text. The only unit that touches GL.
#pragma once

#include <vector>

#include "project/slice_table.h"

namespace borehole {

// The state the display callback draws from. Both must outlive the event
// loop; neither is written once it has started.
void setBoreholeState(const SliceTable* table, const std::vector<double>* zValue);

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
