// Itemizing a gathered paragraph: have the analyzer set break conditions, bidi levels and
// scripts on its runs, keep breaks out of nowrap and pre spans, give characters the run's font
// lacks a fallback font, keep every run short enough for 16-bit glyph offsets, and put the
// runs in text order.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/style/style.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/font.h"
#include "platform/windows/d2d/text_analysis.h"
#include "tool/containers/repeat_store.h"
#include "tool/unicode/script_class.h"

namespace d2d {
namespace {

namespace char_flag = html::tflow::char_flag;

constexpr char32_t itemize_joiner = 0x200D;
// Emoji symbols have this script class.
constexpr int itemize_symbol_class = 7;

// Paragraphs shorter than this keep no break conditions in the thread's store.
constexpr uint32_t kept_breaks_min_units = 32;

bool itemize_is_skin_tone(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }

// The code point at i and the units it takes; a lone surrogate reads as U+FFFD, as it is shaped.
char32_t itemize_code_point(const char16_t* text, uint32_t end, uint32_t i, uint32_t& units) {
  char16_t c = text[i];
  units = 1;
  if (c < 0xD800 || c > 0xDFFF) return c;
  if (c <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    units = 2;
    return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  return 0xFFFD;
}

bool itemize_is_placeholder(const html::tflow::text_analysis& a, const html::tflow::text_run& run) {
  return run.length == 1 && a.text[run.start] == 0;
}

}  // namespace

text_analysis::outcome text_analysis::itemize(IDWriteTextAnalyzer* analyzer, bool find_fonts) {
  break_flags.resize(text_length);
  std::memset(break_flags.data(), 0, text_length);
  if (!analyze_breaks(analyzer) || !analyze_bidi(analyzer) || FAILED(analyzer->AnalyzeScript(this, 0, text_length, this)))
    return outcome::failed;
  // Runs split off here are appended beyond the entries still to visit.
  for (int32_t i = int32_t(runs.length()) - 1; i >= 0; --i) {
    if (itemize_is_placeholder(*this, runs[i])) {
      runs[i].set_script(runs[i].script(), false);
      continue;
    }
    if (origin_of(i).keeps_breaks_out) suppress_breaks(runs[i]);
    if (!apply_fallback(i, find_fonts)) return outcome::needs_fonts;
  }
  split_long_runs();
  order_runs();
  return outcome::done;
}

bool text_analysis::analyze_breaks(IDWriteTextAnalyzer* analyzer) {
  // A short paragraph is broken afresh: its key would cost about what breaking it does.
  if (text_length < kept_breaks_min_units) return SUCCEEDED(analyzer->AnalyzeLineBreakpoints(this, 0, text_length, this));
  // 16,384 paragraphs in 4 MB at most.
  thread_local tool::repeat_store<std::vector<uint8_t>> kept(16 * 1024, 2 * 1024 * 1024);
  thread_local std::u16string key;
  // The conditions depend on the text and the locales of its runs alone.
  key.clear();
  // Where the locale of the span being written starts in the key; npos for runs without one.
  size_t span = std::u16string::npos;
  for (size_t i = 0; i < runs.length(); ++i) {
    const html::tflow::text_run& r = runs[i];
    const run_origin& o = origins_[i];
    std::u16string_view own;
    if (o.locale >= 0) {
      const tool::ustring& lang = locale_of(o);
      own = std::u16string_view(lang.c_str(), lang.length());
    }
    // A locale too long for the key's length unit is broken afresh.
    if (own.size() >= 0xFFFF) return SUCCEEDED(analyzer->AnalyzeLineBreakpoints(this, 0, text_length, this));
    const bool has = o.locale >= 0;
    if (i > 0 && has == (span != std::u16string::npos) &&
        (!has || std::u16string_view(key).substr(span, size_t(key[span - 1])) == own))
      continue;
    key.push_back(char16_t(r.start));
    key.push_back(char16_t(r.start >> 16));
    key.push_back(has ? char16_t(own.size()) : u'\xFFFF');
    span = has ? key.size() : std::u16string::npos;
    key.append(own);
  }
  key.push_back(0);
  key.append(text, text_length);
  if (const std::vector<uint8_t>* found = kept.find(key)) {
    std::memcpy(break_flags.data(), found->data(), text_length);
    return true;
  }
  if (FAILED(analyzer->AnalyzeLineBreakpoints(this, 0, text_length, this))) return false;
  if (std::vector<uint8_t>* slot = kept.keep_last(key, text_length / 2))
    slot->assign(break_flags.data(), break_flags.data() + text_length);
  return true;
}

bool text_analysis::analyze_bidi(IDWriteTextAnalyzer* analyzer) {
  // Below U+0590 no character is right to left or an embedding control: in a left-to-right
  // paragraph whose runs are all at level 0 the analysis would leave every level as it is.
  auto left_to_right = [](const html::tflow::text_run& r) { return (r.analysis & html::tflow::text_run::level_mask) == 0; };
  if (direction == 0 && std::all_of(text, text + text_length, [](char16_t c) { return c < 0x590; }) &&
      std::all_of(runs.begin(), runs.end(), left_to_right))
    return true;
  return SUCCEEDED(analyzer->AnalyzeBidi(this, 0, text_length, this));
}

void text_analysis::suppress_breaks(const html::tflow::text_run& run) {
  if (run.length == 0) return;
  auto keep = [](uint8_t& f, bool before) {
    uint8_t mask = before ? char_flag::before_mask : char_flag::after_mask;
    uint8_t shift = before ? 0 : char_flag::after_shift;
    if (((f & mask) >> shift) != char_flag::must_break) f = uint8_t((f & ~mask) | (char_flag::may_not_break << shift));
  };
  uint32_t last = run.end() - 1;
  for (uint32_t i = run.start; i <= last; ++i) {
    if (i != last) keep(break_flags[i], false);
    if (i != run.start) keep(break_flags[i], true);
  }
}

bool text_analysis::apply_fallback(int32_t run_index, bool find_fonts) {
  // Held: the run's font changes where a fallback font takes over.
  tool::handle<gool::font> font = runs[run_index].font;
  if (!font || !origin_of(run_index).styled) return true;
  const auto* own = static_cast<const d2d::font*>(font.ptr());
  uint32_t end = runs[run_index].end();
  uint32_t units = 1;
  for (uint32_t i = runs[run_index].start; i < end;) {
    i = own->skip_known_glyphs(text, i, end);
    if (i >= end) break;
    char32_t c = itemize_code_point(text, end, i, units);
    if (own->has_glyph_known(c)) {
      i += units;
      continue;
    }
    if (!find_fonts) return false;
    const html::style* s = runs[run_index].get_style(get_view());
    auto* app = static_cast<application*>(mswin::application::instance());
    tool::handle<gool::font> fallback;
    if (!app->for_each_font(fallback, s->font_family.to_slice(), font.ptr(), language_.to_slice(),
                            tool::script_class_of(c), c) ||
        !fallback) {
      i += units;
      continue;
    }
    uint32_t span_start = i;
    char32_t last = c;
    for (i += units; i < end; i += units) {
      char32_t next = itemize_code_point(text, end, i, units);
      bool joins = next == itemize_joiner || itemize_is_skin_tone(next);
      bool take = tool::script_class_of(last) == itemize_symbol_class
                      ? joins
                      : joins || (!own->has_glyph_known(next) && fallback->has_glyph(next));
      if (!take) break;
      last = next;
    }
    set_range_font(span_start, i, fallback.ptr());
  }
  return true;
}

void text_analysis::order_runs() {
  // Runs that no analysis split lie in text order already: the array moves whole.
  bool in_order = true;
  for (size_t i = 0; in_order && i < runs.length(); ++i)
    in_order = runs[i].next == (i + 1 < runs.length() ? int32_t(i + 1) : -1);
  if (in_order) {
    ordered_runs_ = std::move(runs);
    return;
  }
  ordered_runs_.reserve(runs.length());
  ordered_origins_.reserve(runs.length());
  // A piece follows the run it was split from in the chain, so it takes the origin before it.
  uint32_t origin = 0;
  for (int32_t i = runs.is_empty() ? -1 : 0; i >= 0; i = runs[i].next) {
    if (size_t(i) < origins_.length()) origin = uint32_t(i);
    int32_t index = int32_t(ordered_runs_.push(runs[i]));
    ordered_runs_[index].next = runs[i].next >= 0 ? index + 1 : -1;
    ordered_origins_.push(origin);
  }
}

}  // namespace d2d
