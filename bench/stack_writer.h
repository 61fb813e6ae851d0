// Writes stacks of grids for the benchmarks: n slices of C x R nodes as
// common writers do (six decimals, rows wrapped at ten values), and the
// project file that lists them.
#pragma once

#include <string>

namespace borehole {

// Writes DIR/slice0.grd ... and DIR/stack.prj, whose location lies near the
// top edge (in the last rows of each file). Smooth surfaces over
// 0...10000 x 0...8000, descending from slice to slice, with a little noise.
// Returns false, with a message on stderr, when a file cannot be written.
bool writeStack(const std::string& dir, int slices, int cols, int rows);

}  // namespace borehole
