// Fuzzes the raw BGRA package reader: it accepts exactly the length rule and nothing else.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "gool/image_reader.h"

// Works out from the twelve header bytes and the length alone whether the package is valid, then
// aborts if the reader's verdict or pixel count differs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gool::bgra_reader reader(tool::bytes(data, size), tool::chars("fuzz"));
  tool::handle<gool::image> img = reader.read();
  // The length test comes first, so the header bytes exist before they are read.
  bool valid_package = size >= 12 && std::memcmp(data, "BGRA", 4) == 0;
  if (valid_package) {
    // Big-endian: bytes 0, 0, 1, 2 give 258.
    uint64_t width = uint64_t(data[4]) << 24 | data[5] << 16 | data[6] << 8 | data[7];
    uint64_t height = uint64_t(data[8]) << 24 | data[9] << 16 | data[10] << 8 | data[11];
    valid_package = width * height * 4 == size - 12 && gool::image_size_allowed(width, height);
  }
  if (bool(img) != valid_package) abort();
  if (img && static_cast<gool::bitmap&>(*img).pixels().length * 4 != size - 12) abort();
  return 0;
}
