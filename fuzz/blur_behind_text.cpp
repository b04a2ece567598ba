// Fuzzes the words of a window's blur-behind mode as scripts write them, and checks that the
// mode's text reads back as the same mode.
#include <cstdint>
#include <cstdlib>

#include "tool/text/string.h"
#include "xdomjs/modules/window_blur_behind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data, size));
  int32_t mode = 0;
  if (!qjs::blur_behind_from_text(text.to_slice(), mode)) return 0;
  tool::ustring printed = qjs::blur_behind_to_text(mode);
  int32_t again = 0;
  // A mode with "inherit" in it prints as the marker or its words; the others read back as they were.
  if (mode & 0x80000000) return 0;
  if (!qjs::blur_behind_from_text(printed.to_slice(), again) || again != mode) abort();
  return 0;
}
