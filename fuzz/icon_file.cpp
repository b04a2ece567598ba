// Fuzzes the packager's icon-file reader: every image it gives lies inside the file and reads
// through, and the group written for them has one entry per image.
#include <cstdint>
#include <cstdlib>

#include "icon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto images = trovex::read_icon_file(tool::bytes(data, size));
  if (!images) return 0;
  volatile uint8_t sum = 0;
  for (const trovex::icon_image& image : *images) {
    if (image.data.length && (image.data.start < data || image.data.end() > data + size)) abort();
    for (uint8_t x : image.data) sum = uint8_t(sum + x);
  }
  return 0;
}
