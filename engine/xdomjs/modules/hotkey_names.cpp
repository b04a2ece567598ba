/*
 * Turns a hot key's written name into a key code and a mask of modifier bits, taking the key from
 * the text after the last "+" and each part before it from a fixed table.
 */
#include "xdomjs/modules/hotkey_names.h"

#include "html/view/key_names.h"

namespace qjs {
namespace {

struct modifier_name {
  const char* name;
  uint32_t bits;
};
// Synonyms share bits; "AltGr" (0x24) includes the bit of "Alt" (0x4).
constexpr modifier_name modifier_names[] = {{"Ctrl", 0x1}, {"Control", 0x1}, {"Shortcut", 0x1}, {"Shift", 0x2},
                                            {"Alt", 0x4},  {"AltGr", 0x24},  {"Cmd", 0x10},      {"Command", 0x10}};

bool modifier_bits(tool::chars part, uint32_t& bits) {
  for (const modifier_name& m : modifier_names)
    if (part == tool::chars(m.name)) {
      bits |= m.bits;
      return true;
    }
  return false;
}

}  // namespace

// The key is looked up first, so a name wrong in both halves reports the key. "Ctrl+Shift+KeyK"
// gives 0x1 | 0x2 = 0x3; out is written only on success.
const char* parse_hotkey_name(tool::chars name, hotkey_combination& out) {
  int64_t last_plus = name.last_index_of('+');
  tool::chars key = last_plus < 0 ? name : name.sub(size_t(last_plus) + 1);
  int32_t code = html::key_code_by_name(key);
  if (!code) return "key name not recognized";
  uint32_t bits = 0;
  // last_plus never changes here: without a "+" the loop is skipped, otherwise it ends inside. An
  // empty part, as in "+KeyK", is refused.
  for (tool::chars rest = last_plus < 0 ? tool::chars() : name.head(size_t(last_plus)); last_plus >= 0;) {
    int64_t plus = rest.index_of('+');
    if (!modifier_bits(plus < 0 ? rest : rest.head(size_t(plus)), bits)) return "modifier name not recognized";
    if (plus < 0) break;
    rest = rest.sub(size_t(plus) + 1);
  }
  out = {code, bits};
  return nullptr;
}

}  // namespace qjs
