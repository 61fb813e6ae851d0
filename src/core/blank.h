// The blank of the Surfer formats, which the model speaks too: a reading
// that meets a blanked node is given it as its value.
#pragma once

namespace borehole {

// A node of a Surfer text or Surfer 6 binary grid at or above this value is
// blanked; the value a bilinear reading takes where it meets a blanked node.
constexpr double kSurferBlank = 1.70141e38;

}  // namespace borehole
