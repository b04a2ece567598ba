// Fuzzes the names of system-wide hot keys as scripts write them: a name is refused with one of
// its two messages or gives a known key and only the modifier bits there are names for.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "html/view/key_names.h"
#include "xdomjs/modules/hotkey_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::chars name(reinterpret_cast<const char*>(data), size);
  qjs::hotkey_combination c;
  const char* refused = qjs::parse_hotkey_name(name, c);
  if (refused) {
    if (strcmp(refused, "key name not recognized") && strcmp(refused, "modifier name not recognized")) abort();
    return 0;
  }
  if (!html::key_name_of(c.key_code) || (c.modifiers & ~uint32_t(0x37))) abort();
  return 0;
}
