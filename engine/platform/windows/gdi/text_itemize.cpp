// Itemizing a paragraph through Uniscribe: the collected text split into items of one script
// and level, the break conditions of each item, breaks kept out of nowrap and pre spans, and
// fallback fonts for characters a run's font lacks.
#include <algorithm>
#include <cstring>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/text_collect.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/application.h"
#include "platform/windows/gdi/text_analysis.h"
#include "tool/os/locale.h"

namespace gdi {
namespace {

namespace usp_flag = html::tflow::char_flag;

constexpr size_t usp_stack_attributes = 1024;
constexpr char16_t usp_soft_hyphen = 0xAD;

// The code point at i and the units it takes; a lone surrogate stands for itself.
char32_t usp_code_point(const char16_t* text, uint32_t end, uint32_t i, uint32_t& units) {
  char16_t c = text[i];
  units = 1;
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    units = 2;
    return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  return c;
}

void usp_set_after(uint8_t& f, uint8_t condition) {
  f = uint8_t((f & ~usp_flag::after_mask) | (condition << usp_flag::after_shift));
}
void usp_set_before(uint8_t& f, uint8_t condition) { f = uint8_t((f & ~usp_flag::before_mask) | condition); }

bool usp_is_placeholder(const html::tflow::text_analysis& a, const html::tflow::text_run& r) {
  return r.length == 1 && a.text[r.start] == 0;
}

}  // namespace

bool text_analysis::itemize(html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) {
  html::view* v = get_view();
  block_style_ = block_->get_style(v);
  language_ = block_->get_lang();
  direction = block_style_ && block_style_->direction == 1 ? 1 : 0;
  collect(nodes, block_style_);
  if (units_.is_empty() && nodes.length == 1 && nodes[0] && nodes[0]->is_text() && nodes[0]->is_blank()) {
    units_.push(0x200B);
    add_run(nodes[0].ptr(), 0, 1, 0, 0);
  }
  text = units_.data();
  text_length = uint32_t(units_.length());
  if (text_length == 0) {
    move_into(flow);
    return true;
  }
  break_flags.resize(text_length);
  std::memset(break_flags.data(), usp_flag::may_not_break | usp_flag::may_not_break << usp_flag::after_shift,
              text_length);
  control_.uDefaultLanguage = WORD(tool::locale_name_to_lcid(language_.to_slice()));
  state_.uBidiLevel = WORD(direction);
  if (FAILED(ScriptApplyDigitSubstitution(nullptr, &control_, &state_))) return false;
  items_.resize(text_length + 1);
  int count = 0;
  if (FAILED(ScriptItemize(text, int(text_length), int(text_length + 1), &control_, &state_, items_.data(), &count)) ||
      count <= 0)
    return false;
  items_.resize(size_t(count) + 1);
  apply_items();
  for (int i = 0; i < count; ++i) {
    uint32_t end = std::min(uint32_t(items_[i + 1].iCharPos), text_length);
    if (uint32_t(items_[i].iCharPos) < end) analyze_breaks(items_[i], end);
  }
  // Runs split off here are appended beyond the entries still to visit.
  for (int32_t i = int32_t(runs.length()) - 1; i >= 0; --i) {
    html::tflow::text_run& r = runs[i];
    const html::style* s = r.get_style(v);
    if (usp_is_placeholder(*this, r)) {
      r.font = v->get_font(s);
      r.set_script(r.script(), false);
      continue;
    }
    if (s && s != block_style_ && (s->white_space == 1 || s->white_space == 2)) suppress_breaks(r);
    apply_fallback(i);
  }
  split_long_runs();
  move_into(flow);
  return true;
}

void text_analysis::collect(tool::slice<html::node_handle> nodes, const html::style* s) {
  int32_t ws = s ? s->white_space : html::style::unset;
  html::tflow::white_space_variant variant(*this, units_, ws != 2 && ws != 3, language_.to_slice());
  html::view* v = get_view();
  html::tflow::collect_inline_text(v, block_, nodes, [&](tool::wchars piece, tool::slice<uint64_t> marks, html::node* n) {
    variant.append_piece(v, piece, marks, n);
  });
  variant.finish();
}

void text_analysis::apply_items() {
  for (size_t i = 0; i + 1 < items_.length(); ++i) {
    uint32_t position = uint32_t(items_[i].iCharPos);
    uint32_t length = uint32_t(items_[i + 1].iCharPos) - position;
    uint32_t word = 0;
    static_assert(sizeof(SCRIPT_ANALYSIS) == sizeof(word));
    std::memcpy(&word, &items_[i].a, sizeof(word));
    if (seek_run(position) < 0) return;
    split_run_at(position);
    for (int32_t r = take_run(length); r >= 0; r = take_run(length)) runs[r].analysis = word;
  }
}

void text_analysis::analyze_breaks(const SCRIPT_ITEM& item, uint32_t end) {
  uint32_t start = uint32_t(item.iCharPos);
  uint32_t n = end - start;
  SCRIPT_LOGATTR local[usp_stack_attributes];
  tool::array<SCRIPT_LOGATTR> heap;
  SCRIPT_LOGATTR* attributes = local;
  if (n > usp_stack_attributes) {
    heap.resize(n);
    attributes = heap.data();
  }
  if (FAILED(ScriptBreak(text + start, int(n), &item.a, attributes))) return;
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t i = start + k;
    uint8_t& f = break_flags[i];
    bool last = i + 1 == text_length;
    if (text[i] == u'\n' && !last) {
      usp_set_after(f, usp_flag::must_break);
      usp_set_before(break_flags[i + 1], usp_flag::must_break);
    }
    if (attributes[k].fWhiteSpace) {
      f |= usp_flag::white_space;
      // A line feed marked as white space keeps its mandatory break. Inside the item the unit
      // after tells whether a line may break there: not after a no-break space, nor inside a run
      // of spaces; the item's last unit stands for the break the next item cannot report.
      bool may_break = k + 1 == n ? text[i] != 0xA0 : attributes[k + 1].fSoftBreak;
      if (!last && may_break && usp_flag::after(f) != usp_flag::must_break) {
        usp_set_after(f, usp_flag::can_break);
        usp_set_before(break_flags[i + 1], usp_flag::can_break);
      }
    } else if (attributes[k].fSoftBreak) {
      // Word stops are no break opportunities: they would break a line before a paragraph's
      // first word and after a line feed's mandatory break, which Direct2D never does.
      if (usp_flag::before(f) != usp_flag::must_break) usp_set_before(f, usp_flag::can_break);
      if (k > 0 && usp_flag::after(break_flags[i - 1]) != usp_flag::must_break)
        usp_set_after(break_flags[i - 1], usp_flag::can_break);
    }
    if (text[i] == usp_soft_hyphen) f |= usp_flag::soft_hyphen;
  }
  // A line may end where the text does, as Direct2D's analysis has it.
  uint8_t& final_flags = break_flags[text_length - 1];
  if (end == text_length && usp_flag::after(final_flags) != usp_flag::must_break)
    usp_set_after(final_flags, usp_flag::can_break);
}

void text_analysis::suppress_breaks(const html::tflow::text_run& run) {
  if (run.length == 0) return;
  uint32_t last = run.end() - 1;
  for (uint32_t i = run.start; i <= last; ++i) {
    uint8_t& f = break_flags[i];
    if (i != last && usp_flag::after(f) != usp_flag::must_break) usp_set_after(f, usp_flag::may_not_break);
    if (i != run.start && usp_flag::before(f) != usp_flag::must_break) usp_set_before(f, usp_flag::may_not_break);
  }
}

void text_analysis::apply_fallback(int32_t run_index) {
  html::view* v = get_view();
  const html::style* s = runs[run_index].get_style(v);
  if (!s) return;
  runs[run_index].font = v->get_font(s);
  // Held: the run's font changes where a fallback font takes over.
  tool::handle<gool::font> own = runs[run_index].font;
  if (!own) return;
  auto* app = mswin::application::instance();
  uint32_t end = runs[run_index].end();
  uint32_t units = 1;
  for (uint32_t i = runs[run_index].start; i < end;) {
    char32_t c = usp_code_point(text, end, i, units);
    tool::handle<gool::font> fallback;
    if (c <= 0x20 || own->has_glyph(c) || !app ||
        !app->for_each_font(fallback, s->font_family.to_slice(), own.ptr(), language_.to_slice(), 0, c) || !fallback) {
      i += units;
      continue;
    }
    // The span takes what the run's font lacks and the fallback font has; the character that
    // ends it is looked at again.
    uint32_t span_start = i;
    for (i += units; i < end; i += units) {
      char32_t next = usp_code_point(text, end, i, units);
      if (next <= 0x20 || own->has_glyph(next) || !fallback->has_glyph(next)) break;
    }
    set_range_font(span_start, i, fallback.ptr());
  }
}

void text_analysis::set_range_font(uint32_t start, uint32_t end, gool::font* f) {
  if (seek_run(start) < 0) return;
  split_run_at(start);
  uint32_t length = end - start;
  for (int32_t r = take_run(length); r >= 0; r = take_run(length)) runs[r].font = f;
}

void text_analysis::move_into(html::tflow::text_flow& flow) {
  flow.char_flags = std::move(break_flags);
  flow.runs.clear();
  flow.runs.reserve(runs.length());
  for (int32_t i = runs.is_empty() ? -1 : 0; i >= 0; i = runs[i].next) {
    int32_t index = int32_t(flow.runs.push(runs[i]));
    flow.runs[index].next = runs[i].next >= 0 ? index + 1 : -1;
  }
  flow.text = std::move(units_);
  text = flow.text.data();
}

}  // namespace gdi
