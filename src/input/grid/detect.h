// Which reader a grid file needs, known from its first bytes, never from
// its name.
#pragma once

#include <memory>
#include <string>

#include "input/grid/grid_source.h"

namespace borehole {

// Opens the grid at path with the reader its content asks for. Throws
// InputError when it cannot be opened, when no reader takes it (naming
// what it starts with and the formats read), and whatever the reader
// refuses.
std::unique_ptr<GridSource> openGrid(const std::string& path, ReadBuffers& buffers);

}  // namespace borehole
