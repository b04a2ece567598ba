// ScriptApplyDigitSubstitution and ScriptItemize over the shared analyses: an item ends where
// the script of the units (text/script_runs.h) or their resolved bidirectional level
// (text/bidi_levels.h) changes.
#include <vector>

#include "text/bidi_levels.h"
#include "text/script_runs.h"
#include "usp10.h"

namespace {

// The analysis of an item from its units' script word and level.
SCRIPT_ANALYSIS item_analysis(uint32_t script_word, uint8_t level, const SCRIPT_STATE& paragraph) {
  // The braces zero every field, so the flags not set below stay 0.
  SCRIPT_ANALYSIS a{};
  // Keeps the ten bits that eScript can hold; the same word also carries shows_nothing_bit, tested
  // separately below.
  a.eScript = WORD(script_word & 0x3FF);
  a.fRTL = level & 1;
  a.fLayoutRTL = level & 1;
  a.fNoGlyphIndex = (script_word & winapi::text::shows_nothing_bit) != 0;
  // Copies the caller's whole state first, then replaces its level: the other order would lose the
  // item's own level.
  a.s = paragraph;
  a.s.uBidiLevel = level & 0x1F;
  return a;
}

struct itemize_scratch {
  std::vector<uint32_t> scripts, levels;
  winapi::text::bidi_scratch bidi;
};

}  // namespace

// The substitution argument is ignored: any setting, null included, just clears the digit fields.
HRESULT ScriptApplyDigitSubstitution(const SCRIPT_DIGITSUBSTITUTE*, SCRIPT_CONTROL* control, SCRIPT_STATE* state) {
  if (!control || !state) return E_INVALIDARG;
  control->fContextDigits = 0;
  state->fDigitSubstitute = 0;
  state->fArabicNumContext = 0;
  return S_OK;
}

HRESULT ScriptItemize(const WCHAR* text, int length, int max_items, const SCRIPT_CONTROL*, const SCRIPT_STATE* state,
                      SCRIPT_ITEM* items, int* item_count) {
  // Two slots are the minimum, one for an item and one for the closing entry.
  if (!text || length <= 0 || max_items < 2 || !items) return E_INVALIDARG;
  SCRIPT_STATE paragraph = state ? *state : SCRIPT_STATE{};
  bool right_to_left = paragraph.uBidiLevel & 1;
  uint32_t units = uint32_t(length);
  thread_local itemize_scratch s;
  if (auto id = winapi::text::ascii_run_script(text, units)) s.scripts.assign(units, *id);
  else winapi::text::unit_scripts(text, units, s.scripts);
  // Plain text in a left-to-right paragraph is all level 0, which skips the bidirectional pass.
  if (!right_to_left && winapi::text::is_plain_left_to_right(text, units)) s.levels.assign(units, 0);
  else if (!winapi::text::unit_levels(text, units, right_to_left, s.bidi, s.levels)) return E_OUTOFMEMORY;
  int count = 0;
  for (uint32_t start = 0; start < units;) {
    // Scripts A A B at one level give items at 0 and 2, then a closing entry at 3.
    uint32_t end = start + 1;
    while (end < units && s.scripts[end] == s.scripts[start] && uint8_t(s.levels[end]) == uint8_t(s.levels[start]))
      ++end;
    // Keeps the last slot for the closing entry. On this failure the items already written stay
    // and item_count is not set.
    if (count >= max_items - 1) return E_OUTOFMEMORY;
    items[count].iCharPos = int(start);
    items[count].a = item_analysis(s.scripts[start], uint8_t(s.levels[start]), paragraph);
    ++count;
    start = end;
  }
  // The closing entry, not counted in item_count, lets a caller get each item's length as the next
  // iCharPos minus its own.
  items[count] = SCRIPT_ITEM{};
  items[count].iCharPos = length;
  if (item_count) *item_count = count;
  return S_OK;
}
