// The map window: slice 0's surface from above with a cross at the
// location, a left click moving the location, the column window's keys.
// Draws the map's frame as it is laid out, pixel for pixel.
#pragma once

#include <functional>

#include "core/lattice.h"
#include "frame/map_frame.h"

namespace borehole {

// A left click on a pixel whose point the grid does not hold (clickAt): at
// is the map point under the pointer, stays the location, which stays where
// it was. What to say of it is the program's.
using ClickOutside = std::function<void(Location at, Location stays)>;

// Opens the map window: picture (laid out on pixels) at its own size, with
// its top-left corner at (x, y) on the screen, its texts written over it,
// titled mapTitle of the location (to a hundredth of slice 0's smaller node
// spacing) and drawn again with its cross (crossAt) wherever the location
// goes. A left click moves the location to the point under the pixel's
// centre, or to a well's pick drawn within reach of it (moveLocation),
// where slice 0's grid holds it by the rule of a column (clickAt);
// elsewhere outside is told. The keys are the column window's. The
// picture keeps its size and its top-left corner when the window is
// resized. Call after exploreWithKeys; leaves the map window current.
void showMap(MapPixels pixels, MapPicture picture, int x, int y, ClickOutside outside);

}  // namespace borehole
