// Script runs through ICU's script property, with ASCII's answers asked once.
#include "text/script_runs.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "text/code_points.h"
#include "text/script_table.h"

namespace winapi::text {
namespace {

bool shows_nothing(char32_t c) {
  int8_t category = u_charType(c);
  return category == U_CONTROL_CHAR || category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR;
}

bool has_own_script(UScriptCode s) {
  return s != USCRIPT_COMMON && s != USCRIPT_INHERITED && s != USCRIPT_INVALID_CODE;
}

// What ICU answers for a character: its script (and its identifier) and whether it shows
// nothing.
struct char_script {
  UScriptCode script = USCRIPT_COMMON;
  uint16_t id = 0;
  bool invisible = false;
};

char_script script_of(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode s = uscript_getScript(UChar32(c), &status);
  return {s, script_id(s), shows_nothing(c)};
}

struct ascii_scripts {
  char_script of[0x80];
  ascii_scripts() {
    for (char32_t c = 0; c < 0x80; ++c) of[c] = script_of(c);
  }
};

const ascii_scripts& ascii() {
  static const ascii_scripts table;
  return table;
}

}  // namespace

std::optional<uint16_t> ascii_run_script(const char16_t* text, uint32_t units) {
  const ascii_scripts& a = ascii();
  uint16_t id = 0;
  uint32_t i = 0;
  for (; i < units && !id; ++i) {
    const char16_t c = text[i];
    if (c >= 0x80 || a.of[c].invisible) return std::nullopt;
    if (has_own_script(a.of[c].script)) id = a.of[c].id;
  }
  // Past the first letter only whether each character shows is asked.
  for (; i < units; ++i)
    if (text[i] >= 0x80 || a.of[text[i]].invisible) return std::nullopt;
  return id;
}

void unit_scripts(const char16_t* text, uint32_t units, std::vector<uint32_t>& words) {
  const ascii_scripts& a = ascii();
  words.resize(units);
  uint16_t current = 0;
  bool found = false;  // units before the first script take it when it comes
  for (uint32_t i = 0; i < units;) {
    const char32_t c = text[i] < 0x80 ? text[i] : code_point_at(text, units, i);
    const uint32_t next = i + (c > 0xFFFF ? 2 : 1);
    const char_script known = c < 0x80 ? a.of[c] : script_of(c);
    if (has_own_script(known.script)) {
      if (!found)
        for (uint32_t u = 0; u < i; ++u) words[u] |= known.id;
      found = true;
      current = known.id;
    }
    uint32_t word = known.invisible ? shows_nothing_bit : 0;
    if (found) word |= current;
    for (; i < next; ++i) words[i] = word;
  }
}

}  // namespace winapi::text
