// Fuzzes the zip cabinet's reader (minizip over the in-memory file) and item lookups.
#include <cstdint>

#include "tool/codecs/cabinet.h"

using namespace tool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  handle<cabinet> c = new cabinet;
  size_t count = c->open_from_memory(array<uint8_t>(bytes(data, size)), size % 2 ? "password" : nullptr);
  for (size_t i = 0; i < count; ++i) {
    const cabinet::item* x = c->item_at(i);
    bytes found;
    bool directory;
    if (!c->get_item(x->name, found, directory) || found.length != x->data.length()) __builtin_trap();
  }
  return 0;
}
