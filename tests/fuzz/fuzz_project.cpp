// libFuzzer target: the project file's parse on any bytes.
#include <cstddef>
#include <cstdint>

#include "project/get_projectFile.h"
#include "core/input_error.h"
#include "project/slice_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  borehole::getProjectFile reader;
  reader.setFile("fuzz.prj");
  reader.setText(reinterpret_cast<const char*>(data), size);
  try {
    reader.analyzeProjectFileContent();
    const borehole::SliceTable table = borehole::buildSliceTable(reader);
    if (table.numberLayers < 1 || table.gridPaths.size() != static_cast<size_t>(table.numberLayers)) {
      __builtin_trap();  // a parse that succeeds fills every slice
    }
  } catch (const borehole::InputError&) {
  }
  return 0;
}
