// Itemizing a paragraph: collect its text into runs, have the analyzer set break conditions,
// bidi levels and scripts on them, keep breaks out of nowrap and pre spans, give characters the
// run's font lacks a fallback font, and keep every run short enough for 16-bit glyph offsets.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/text_collect.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/font.h"
#include "platform/windows/d2d/text_analysis.h"
#include "tool/containers/repeat_store.h"
#include "tool/unicode/script_class.h"

namespace d2d {
namespace {

namespace char_flag = html::tflow::char_flag;

constexpr char16_t itemize_zero_width_space = 0x200B;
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

// Whether a cluster may start at i: not inside a surrogate pair, not at a joiner or after one,
// not at a combining mark, variation selector or skin-tone modifier.
bool itemize_may_start_cluster(const char16_t* text, uint32_t length, uint32_t i) {
  char16_t c = text[i];
  char16_t before = text[i - 1];
  if (c >= 0xDC00 && c <= 0xDFFF && before >= 0xD800 && before <= 0xDBFF) return false;
  if (c == itemize_joiner || before == itemize_joiner) return false;
  if ((c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
      (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F))
    return false;
  return !(c == 0xD83C && i + 1 < length && text[i + 1] >= 0xDFFB && text[i + 1] <= 0xDFFF);
}

}  // namespace

bool text_analysis::itemize(IDWriteTextAnalyzer* analyzer, tool::slice<html::node_handle> nodes) {
  const html::style* s = block_->get_style(get_view());
  language_ = block_->get_lang();
  // Runs of the block's own text read its language without asking it again.
  lang_element_ = block_;
  lang_ = language_;
  direction = s && s->direction == 1 ? 1 : 0;
  flow_.text.clear();
  flow_.runs.clear();
  flow_.char_flags.clear();
  collect(nodes);
  if (flow_.text.is_empty() && nodes.length == 1 && nodes[0] && nodes[0]->is_text() && nodes[0]->is_blank()) {
    flow_.text.push(itemize_zero_width_space);
    add_run(nodes[0].ptr(), 0, 1, 0, 0);
  }
  text = flow_.text.data();
  text_length = uint32_t(flow_.text.length());
  if (text_length == 0) return true;
  break_flags.resize(text_length);
  std::memset(break_flags.data(), 0, text_length);
  if (!analyze_breaks(analyzer) || !analyze_bidi(analyzer) || FAILED(analyzer->AnalyzeScript(this, 0, text_length, this)))
    return false;
  // Runs split off here are appended beyond the entries still to visit.
  for (int32_t i = int32_t(runs.length()) - 1; i >= 0; --i) {
    if (itemize_is_placeholder(*this, runs[i])) {
      runs[i].font = get_view()->get_font(runs[i].get_style(get_view()));
      runs[i].set_script(runs[i].script(), false);
      continue;
    }
    suppress_breaks(runs[i]);
    apply_fallback(i);
  }
  split_long_runs();
  move_into_flow();
  return true;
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
    std::u16string_view own;
    if (r.node) {
      const tool::ustring& lang = lang_of(r.node.ptr());
      own = std::u16string_view(lang.c_str(), lang.length());
    }
    // A locale too long for the key's length unit is broken afresh.
    if (own.size() >= 0xFFFF) return SUCCEEDED(analyzer->AnalyzeLineBreakpoints(this, 0, text_length, this));
    const bool has = bool(r.node);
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

void text_analysis::collect(tool::slice<html::node_handle> nodes) {
  // Room for the paragraph's own text at once: growing step by step costs a short paragraph
  // more than collecting it.
  size_t own_units = 1;
  for (const html::node_handle& n : nodes)
    if (n && n->is_text()) own_units += static_cast<const html::text*>(n.ptr())->chars.length();
  flow_.text.reserve(own_units);
  const html::style* s = block_->get_style(get_view());
  int32_t ws = s ? s->white_space : html::style::unset;
  html::tflow::white_space_variant variant(*this, flow_.text, ws != 2 && ws != 3, language_.to_slice());
  html::tflow::collect_inline_text(get_view(), block_, nodes, [&](tool::wchars piece, tool::slice<uint64_t> marks, html::node* n) {
    variant.append_piece(get_view(), piece, marks, n);
  });
  variant.finish();
}

void text_analysis::suppress_breaks(const html::tflow::text_run& run) {
  const html::style* s = run.get_style(get_view());
  if (!s || s == block_->get_style(get_view()) || (s->white_space != 1 && s->white_space != 2) || run.length == 0) return;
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

void text_analysis::apply_fallback(int32_t run_index) {
  html::view* v = get_view();
  const html::style* s = runs[run_index].get_style(v);
  tool::handle<gool::font> font = v->get_font(s);
  runs[run_index].font = font;
  if (!font || !s) return;
  const auto* own = static_cast<const d2d::font*>(font.ptr());
  auto* app = static_cast<application*>(mswin::application::instance());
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
}

void text_analysis::split_long_runs() {
  // At most two glyphs per unit leaves the glyph offsets of a run within 16 bits.
  constexpr uint32_t max_units = max_run_glyphs / 2;
  auto breaks_before = [&](uint32_t i) {
    uint8_t after = char_flag::after(break_flags[i - 1]);
    return after == char_flag::can_break || after == char_flag::must_break;
  };
  for (size_t i = 0; i < runs.length(); ++i) {
    while (runs[i].length > max_units) {
      uint32_t low = runs[i].start + max_units / 2;
      uint32_t cut = runs[i].start + max_units;
      while (cut > low && !breaks_before(cut)) --cut;
      if (cut == low && !breaks_before(cut))
        for (cut = runs[i].start + max_units; cut > runs[i].start + 1 && !itemize_may_start_cluster(text, text_length, cut);)
          --cut;
      current = int32_t(i);
      split_run_at(cut);
    }
  }
}

void text_analysis::move_into_flow() {
  flow_.char_flags = std::move(break_flags);
  // Runs that no analysis split lie in text order already: the array moves whole.
  bool in_order = true;
  for (size_t i = 0; in_order && i < runs.length(); ++i)
    in_order = runs[i].next == (i + 1 < runs.length() ? int32_t(i + 1) : -1);
  if (in_order) {
    flow_.runs = std::move(runs);
    return;
  }
  flow_.runs.reserve(runs.length());
  for (int32_t i = runs.is_empty() ? -1 : 0; i >= 0; i = runs[i].next) {
    int32_t index = int32_t(flow_.runs.push(runs[i]));
    flow_.runs[index].next = runs[i].next >= 0 ? index + 1 : -1;
  }
}

}  // namespace d2d
