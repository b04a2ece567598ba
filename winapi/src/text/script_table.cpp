// The script table: ICU's short name of each code (its ISO 15924 tag) read once into
// HarfBuzz's script of the same tag.
#include "text/script_table.h"

#include <unicode/uchar.h>

#include <vector>

namespace winapi::text {
namespace {

const std::vector<hb_script_t>& harfbuzz_scripts() {
  static const std::vector<hb_script_t> table = [] {
    std::vector<hb_script_t> t(size_t(u_getIntPropertyMaxValue(UCHAR_SCRIPT)) + 1, HB_SCRIPT_INVALID);
    for (size_t code = 0; code < t.size(); ++code) {
      const char* tag = uscript_getShortName(UScriptCode(code));
      if (tag && *tag) t[code] = dwrite::hb_script_from_string(tag, -1);
    }
    return t;
  }();
  return table;
}

}  // namespace

uint16_t script_id(UScriptCode code) { return code >= 0 ? uint16_t(code) : uint16_t(USCRIPT_UNKNOWN); }

hb_script_t harfbuzz_script(uint16_t id) {
  const auto& table = harfbuzz_scripts();
  return id < table.size() ? table[id] : HB_SCRIPT_INVALID;
}

}  // namespace winapi::text
