/*
 * Opens the grid file and hands it, moved, to the Surfer 6 text reader, whatever the file holds.
 */
#include "input/grid/detect.h"

#include "input/grid/grid_file.h"
#include "input/grid/surfer_text.h"

namespace borehole {

std::unique_ptr<GridSource> openGrid(const std::string& path, ReadBuffers& buffers) {
  GridFile file = GridFile::open(path);
  return openSurferText(std::move(file), buffers);
}

}  // namespace borehole
