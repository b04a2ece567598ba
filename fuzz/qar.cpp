// Fuzzes the resource archive reader: the index parse, every entry by number (unpacking the
// packed ones), and lookups by names taken from the input.
#include <cstdint>
#include <cstdlib>

#include "tool/codecs/qar.h"

using namespace tool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  handle<qar> archive = new qar;
  if (!archive->open(bytes(data, size))) return 0;
  for (uint32_t i = 0; i < archive->entry_count(); ++i) {
    bytes b = archive->get_by_index(i);
    if (b.length && (b.start < data || b.end() > data + size)) {
      // Unpacked entries live in the cache; read them through to catch bad lengths.
      volatile uint8_t sum = 0;
      for (uint8_t x : b) sum = uint8_t(sum + x);
    }
  }
  // Names: the input's bytes as code units, in a few lengths, and two fixed forms.
  char16_t name[16];
  size_t n = 0;
  for (; n < 16 && n < size; ++n) name[n] = char16_t(data[size - 1 - n] | (n % 3 == 0 ? 0x100 : 0));
  for (size_t length : {size_t(1), n / 2, n}) archive->get(wchars(name, length));
  archive->get(u"#0");
  archive->get(u"./a/../b/");
  return 0;
}
