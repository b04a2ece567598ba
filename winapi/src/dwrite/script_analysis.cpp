// Script analysis: each character's script from ICU; characters of no script of their own
// (Common, Inherited) join the script before them, those at the start the first script after
// them. Control characters and line and paragraph separators show nothing: their runs carry
// DWRITE_SCRIPT_SHAPES_NO_VISUAL.
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <optional>

#include "dwrite/analysis_text.h"
#include "dwrite/script_table.h"
#include "dwrite/text_analysis.h"

namespace winapi::dwrite {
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
  UINT16 id = 0;
  bool invisible = false;
};

char_script script_of(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode s = uscript_getScript(UChar32(c), &status);
  return {s, script_id(s), shows_nothing(c)};
}

// Most text is ASCII: ICU's answers for it, asked once.
struct ascii_scripts {
  char_script of[0x80];
  ascii_scripts() {
    for (char32_t c = 0; c < 0x80; ++c) of[c] = script_of(c);
  }
};

// Text of ASCII characters that all show is one run: of the script of its letters (they have
// one), or of none without letters. Nullopt for other text, which takes the general walk.
std::optional<UINT16> ascii_run_script(const ascii_scripts& ascii, const char16_t* text, UINT32 units) {
  UINT16 id = 0;
  UINT32 i = 0;
  for (; i < units && !id; ++i) {
    const char16_t c = text[i];
    if (c >= 0x80 || ascii.of[c].invisible) return std::nullopt;
    if (has_own_script(ascii.of[c].script)) id = ascii.of[c].id;
  }
  // Past the first letter only whether each character shows is asked.
  for (; i < units; ++i)
    if (text[i] >= 0x80 || ascii.of[text[i]].invisible) return std::nullopt;
  return id;
}

HRESULT report_scripts(analysis_text& read, IDWriteTextAnalysisSource*, IDWriteTextAnalysisSink* sink) {
  static const ascii_scripts ascii;
  const char16_t* text = read.units();
  UINT32 units = read.range().end;
  if (std::optional<UINT16> id = ascii_run_script(ascii, text, units)) {
    DWRITE_SCRIPT_ANALYSIS a{*id, DWRITE_SCRIPT_SHAPES_DEFAULT};
    return sink->SetScriptAnalysis(read.range().origin, units, &a);
  }
  // Per unit: the script identifier in the low half, the shapes above it.
  std::vector<uint32_t>& analyses = read.buffers().words;
  analyses.resize(units);
  UINT16 current = 0;
  bool found = false;  // units before the first script take it when it comes
  for (UINT32 i = 0; i < units;) {
    const char32_t c = text[i] < 0x80 ? text[i] : code_point_at(text, units, i);
    const UINT32 next = i + (c > 0xFFFF ? 2 : 1);
    const char_script known = c < 0x80 ? ascii.of[c] : script_of(c);
    if (has_own_script(known.script)) {
      if (!found)
        for (UINT32 u = 0; u < i; ++u) analyses[u] |= known.id;
      found = true;
      current = known.id;
    }
    uint32_t word = uint32_t(known.invisible ? DWRITE_SCRIPT_SHAPES_NO_VISUAL : DWRITE_SCRIPT_SHAPES_DEFAULT) << 16;
    if (found) word |= current;
    for (; i < next; ++i) analyses[i] = word;
  }
  return report_runs(analyses.data(), 0, units, read.range().origin, [&](UINT32 at, UINT32 count, uint32_t analysis) {
    DWRITE_SCRIPT_ANALYSIS a{UINT16(analysis), DWRITE_SCRIPT_SHAPES(analysis >> 16)};
    return sink->SetScriptAnalysis(at, count, &a);
  });
}

}  // namespace

HRESULT analyze_script(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                       IDWriteTextAnalysisSink* sink) {
  return analyze_range(source, position, length, sink, report_scripts);
}

}  // namespace winapi::dwrite
