// Fuzzes the appended-archive trailer reader over whole files: whatever it finds lies inside
// the file, ends where the trailer begins, and reads through.
#include <cstdint>
#include <cstdlib>

#include "appended_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto archive = trovex::find_appended_archive(tool::bytes(data, size));
  if (!archive) return 0;
  if (archive->start < data || archive->end() != data + size - trovex::appended_archive_trailer_size) abort();
  volatile uint8_t sum = 0;
  for (uint8_t x : *archive) sum = uint8_t(sum + x);
  return 0;
}
