// Line break analysis through ICU's line break iterator (UAX #14 with the locale's tailoring):
// the break condition on each side of every unit, white space and soft hyphens. Each locale
// range of the source is broken by an iterator for its locale over all the text read, so the
// rules see the text around the range: sot never breaks (LB2), eot breaks as the rules end.
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <string>
#include <vector>

#include "dwrite/analysis_text.h"
#include "dwrite/text_analysis.h"

namespace winapi::dwrite {
namespace {

// Enough for the rules to see past runs of spaces and combining marks at the range's edges.
constexpr UINT32 line_break_context = 64;

// ICU's line iterators by locale, a few per thread: opening one costs far more than a line.
class line_iterator_cache {
 public:
  ~line_iterator_cache() {
    for (auto& e : entries_) ubrk_close(e.iterator);
  }
  // Null when ICU has no iterator at all.
  UBreakIterator* for_locale(const WCHAR* locale) {
    std::u16string key = locale ? locale : u"";
    for (auto& e : entries_)
      if (e.locale == key) return e.iterator;
    UBreakIterator* made = open(key);
    if (!made) return nullptr;
    if (entries_.size() == 8) {
      ubrk_close(entries_.front().iterator);
      entries_.erase(entries_.begin());
    }
    entries_.push_back({std::move(key), made});
    return made;
  }

 private:
  static UBreakIterator* open(const std::u16string& locale) {
    // "en-us" is a language tag; anything that is none breaks by the root rules.
    char tag[96] = {};
    char id[ULOC_FULLNAME_CAPACITY] = {};
    for (size_t i = 0; i < locale.size() && i + 1 < sizeof tag; ++i) tag[i] = locale[i] < 0x80 ? char(locale[i]) : '?';
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(tag, id, sizeof id, nullptr, &status);
    if (U_FAILURE(status)) id[0] = 0;
    status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_LINE, id, nullptr, 0, &status);
    if (U_FAILURE(status) && id[0]) {
      status = U_ZERO_ERROR;
      it = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
    }
    return U_SUCCESS(status) ? it : nullptr;
  }

  struct entry {
    std::u16string locale;
    UBreakIterator* iterator;
  };
  std::vector<entry> entries_;
};

std::atomic<bool> space_breaks_on{true};

bool is_letter(char16_t unit) { return (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z'); }

// U+0000 (the placeholder of an inline object) is a combining mark to the rules, which joins the
// unit before it (LB9) or stands as a letter (LB10): beside letters, digits and spaces it breaks
// as a letter does, and after a hyphen it is left to the iterator.
bool is_simple_unit(char16_t unit) {
  return unit == ' ' || unit == '-' || unit == 0 || (unit >= '0' && unit <= '9') || is_letter(unit);
}

// Text of ASCII letters, digits, spaces, hyphen-minus and U+0000 alone breaks after each run of
// spaces, after a hyphen before a letter unless the hyphen starts the text or follows a space
// (LB20a), at its end (LB7, LB18, LB21, LB23, LB25, LB28 leave no other break), in every locale:
// the iterator's set-up costs more than a short text needs.
bool breaks_by_spaces(std::u16string_view text) {
  if (!space_breaks_on.load(std::memory_order_relaxed)) return false;
  char16_t before = u' ';
  for (char16_t unit : text) {
    if (!is_simple_unit(unit) || (unit == 0 && before == '-')) return false;
    before = unit;
  }
  return true;
}

// The condition at boundary b of such text.
inline uint8_t space_break_condition(std::u16string_view text, UINT32 b) {
  return b > 0 && (b == text.size() || (text[b - 1] == ' ' && text[b] != ' ') ||
                   (text[b - 1] == '-' && is_letter(text[b]) && b >= 2 && text[b - 2] != ' '))
             ? DWRITE_BREAK_CONDITION_CAN_BREAK
             : DWRITE_BREAK_CONDITION_MAY_NOT_BREAK;
}

// The conditions at the boundaries first..last of the text (inclusive) into conditions[0..].
HRESULT find_break_conditions(std::u16string_view text, const WCHAR* locale, UINT32 first, UINT32 last,
                              std::vector<uint8_t>& conditions) {
  thread_local line_iterator_cache iterators;
  UBreakIterator* it = iterators.for_locale(locale);
  if (!it) return E_OUTOFMEMORY;
  UErrorCode status = U_ZERO_ERROR;
  ubrk_setText(it, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status);
  if (U_FAILURE(status)) return E_OUTOFMEMORY;
  conditions.assign(last - first + 1, DWRITE_BREAK_CONDITION_MAY_NOT_BREAK);
  for (int32_t b = first ? ubrk_following(it, int32_t(first) - 1) : ubrk_first(it);
       b != UBRK_DONE && UINT32(b) <= last; b = ubrk_next(it)) {
    if (b == 0) continue;  // LB2
    int32_t rule = ubrk_getRuleStatus(it);
    conditions[UINT32(b) - first] = rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT
                                        ? DWRITE_BREAK_CONDITION_MUST_BREAK
                                        : DWRITE_BREAK_CONDITION_CAN_BREAK;
  }
  ubrk_setText(it, nullptr, 0, &status);  // the iterator must not keep pointing into the text
  return S_OK;
}

bool is_white_space(char16_t unit) {
  if (unit < 0x80) return unit == ' ' || (unit >= '\t' && unit <= '\r');
  return u_hasBinaryProperty(unit, UCHAR_WHITE_SPACE);
}

DWRITE_LINE_BREAKPOINT breakpoint(uint8_t before, uint8_t after, char16_t unit) {
  DWRITE_LINE_BREAKPOINT b{};
  b.breakConditionBefore = before;
  b.breakConditionAfter = after;
  b.isWhitespace = is_white_space(unit);
  b.isSoftHyphen = unit == 0x00AD;
  return b;
}

}  // namespace

void set_space_breaks(bool on) { space_breaks_on.store(on, std::memory_order_relaxed); }

HRESULT locale_run(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 left, const WCHAR*& locale,
                   UINT32& length) {
  locale = nullptr;
  length = 0;
  HRESULT hr = source->GetLocaleName(position, &length, &locale);
  if (FAILED(hr)) return hr;
  if (!length || length > left) length = left;
  return S_OK;
}

HRESULT analyze_line_breakpoints(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                                 IDWriteTextAnalysisSink* sink) {
  analysis_text read;
  HRESULT hr = read.read(source, sink, position, length, line_break_context);
  const std::u16string_view text = read.text();
  const analysis_range& range = read.range();
  std::vector<uint8_t>& conditions = read.buffers().bytes;
  std::vector<uint8_t>& points = read.buffers().more_bytes;
  if (SUCCEEDED(hr) && range.end > range.start && breaks_by_spaces(text)) {
    // The same in every locale: the range in one report, without asking for its locales. Such
    // text has no soft hyphen and no white space but the space: each point is one of a few.
    static const std::array<uint8_t, 32> kinds = [] {
      std::array<uint8_t, 32> all{};
      for (uint8_t k = 0; k < 32; ++k) all[k] = std::bit_cast<uint8_t>(breakpoint(k & 3, (k >> 2) & 3, k & 16 ? u' ' : u'a'));
      return all;
    }();
    points.resize(range.end - range.start);
    uint8_t before = space_break_condition(text, range.start);
    for (UINT32 i = range.start; i < range.end; ++i) {
      const uint8_t after = space_break_condition(text, i + 1);
      points[i - range.start] = kinds[before | after << 2 | (text[i] == u' ' ? 16 : 0)];
      before = after;
    }
    return sink->SetLineBreakpoints(range.origin + range.start, range.end - range.start,
                                    reinterpret_cast<const DWRITE_LINE_BREAKPOINT*>(points.data()));
  }
  for (UINT32 at = range.start; SUCCEEDED(hr) && at < range.end;) {
    const WCHAR* locale;
    UINT32 run;
    hr = locale_run(source, range.origin + at, range.end - at, locale, run);
    if (SUCCEEDED(hr)) hr = find_break_conditions(text, locale, at, at + run, conditions);
    if (FAILED(hr)) break;
    points.resize(run);
    for (UINT32 i = 0; i < run; ++i)
      points[i] = std::bit_cast<uint8_t>(breakpoint(conditions[i], conditions[i + 1], text[at + i]));
    hr = sink->SetLineBreakpoints(range.origin + at, run,
                                  reinterpret_cast<const DWRITE_LINE_BREAKPOINT*>(points.data()));
    at += run;
  }
  return hr;
}

}  // namespace winapi::dwrite
