// libFuzzer target: the project file's parse on any bytes.
#include <cstddef>
#include <cstdint>

#include "project/get_projectFile.h"
#include "core/input_error.h"
#include "project/project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  borehole::getProjectFile reader;
  reader.setFile("fuzz.prj");
  reader.setText(reinterpret_cast<const char*>(data), size);
  try {
    reader.analyzeProjectFileContent();
    const borehole::Project project = borehole::projectOf(reader);
    if (project.sliceCount() < 1 || project.sliceCount() != reader.getNumberSlices()) {
      __builtin_trap();  // a parse that succeeds fills every slice
    }
  } catch (const borehole::InputError&) {
  }
  return 0;
}
