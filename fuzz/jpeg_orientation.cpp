// Fuzzes the EXIF orientation reader of JPEG headers: any input gives an orientation of 0..8.
#include <cstdint>
#include <cstdlib>

#include "gool/jpeg_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t orientation = 99;
  gool::jpeg::read_orientation(tool::bytes(data, size), orientation);
  if (orientation > 8) abort();
  return 0;
}
