// Breaking a paragraph into lines beside floats: segments up to break opportunities are fitted
// into the span the floats leave free, floats met in a line are placed at once or after it,
// and a line where nothing fits moves down to the first band wide enough for its first
// segment. Each line is fitted and built once, so the work stays linear in the text.
#include <algorithm>
#include <cmath>
#include <utility>

#include "html/css/pixels.h"
#include "html/dom/element.h"
#include "html/layout/box_sizing.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"

namespace html::tflow {
namespace {

// Sets a flag for the layout and restores it however the layout ends.
template <class T>
struct lines_flag_scope {
  lines_flag_scope(T& flag, T value) : flag_(flag), saved_(flag) { flag = value; }
  ~lines_flag_scope() { flag_ = saved_; }
  T& flag_;
  T saved_;
};

bool lines_ws_collapses(int32_t ws) { return ws == 0 || ws == 1 || !int_is_set(ws) || ws == style_marker::inherit; }
bool lines_ws_wraps(int32_t ws) { return ws == 0 || ws == 3 || !int_is_set(ws) || ws == style_marker::inherit; }

// The floats context of the lines' floats block.
floats_ctx* lines_floats_of(const floats_place& place) {
  element* b = place.block;
  if (!b || !b->has_layout_data()) return nullptr;
  return dynamic_cast<floats_ctx*>(b->layout->floats.ptr());
}

// What a segment walk has gathered so far.
struct lines_segment_walk {
  float pending = 0, width = 0;
  bool has = false, mandatory = false;
};

// Steps the cursor over the clusters of its shaped run up to the run's last cluster, a tab or
// the segment's end, with the run read once; true when the segment ended. The clusters it
// leaves take the general step, which also moves on to the next run, and so does a run whose
// units the break flags do not all cover: within the run no flag is read out of bounds. The
// sums stay in locals until it returns: stored through s at every cluster, they could alias the
// advances and force every read of them again.
bool lines_walk_run(const cluster_walk& walk, flow_cursor& at, float limit, lines_segment_walk& s) {
  if (at.run < 0) return false;
  const text_run& r = walk.runs[at.run];
  const uint32_t end = r.end(), base = r.first_glyph;
  if (r.glyph_count <= 0 || at.pos < r.start || at.pos >= end || end > walk.flag_count) return false;
  const uint16_t* const map = walk.cluster_map;
  const uint8_t* const flags = walk.flags;
  const char16_t* const text = walk.text;
  // The run's glyphs from its first on, as far as the advances reach.
  const float* const advances = walk.advances + base;
  const uint32_t room = walk.advance_count > base ? walk.advance_count - base : 0;
  float pending = s.pending, width = s.width;
  bool has = s.has, ended = false;
  uint32_t p = at.pos;
  for (;;) {
    const uint32_t first = map[p];
    uint32_t q = p + 1;
    float w = 0;
    if (q < end && map[q] == first + 1) {
      // The common cluster: one unit with one glyph.
      if (first < room) w = advances[first];
    } else {
      while (q < end && map[q] == first) ++q;
      if (q >= end) break;
      const uint32_t to = std::min<uint32_t>(map[q], room);
      for (uint32_t g = first; g < to; ++g) w += advances[g];
    }
    if ((flags[p] & char_flag::white_space) && text[p] != 0xA0) {
      if (text[p] == u'\t') break;
      pending += w;
    } else {
      if (has && limit <= width + pending + w) {
        ended = true;
        break;
      }
      width += pending + w;
      pending = 0;
      has = true;
    }
    p = q;
    // The break after the cluster (q lies inside the run, so its flags are there to read).
    uint8_t after = char_flag::after(flags[q - 1]);
    if (after == char_flag::neutral) after = char_flag::before(flags[q]);
    if (after == char_flag::may_not_break && text[q] != 0) continue;
    s.mandatory = after == char_flag::must_break;
    ended = true;
    break;
  }
  s.pending = pending;
  s.width = width;
  s.has = has;
  at.pos = p;
  return ended;
}

}  // namespace

float margin_box_width(view* v, element* e) {
  if (!e->has_layout_data()) return float(e->border_box(v).width());
  // The border box's edges from the layout data, clamped as the box is grown side by side.
  const layout_data& d = *e->layout;
  const int32_t left = tool::clamp_int32(int64_t(tool::clamp_int32(-int64_t(d.paddings[0]))) - d.borders[0]);
  const int32_t right = tool::clamp_int32(int64_t(tool::clamp_int32(int64_t(e->get_size().width) + d.paddings[2])) + d.borders[2]);
  return float(gool::rect{left, 0, right, 0}.width()) + float(d.margins[0] + d.margins[2]);
}

int text_flow::layout_lines(view* v, element* block, const floats_place& floats, bool inline_sizes_current,
                            bool inline_widths_current) {
  lines_flag_scope<uint8_t> busy(layout_busy, 1);
  lines_flag_scope<bool> sizes(inline_sizes_current_, inline_sizes_current);
  lines_flag_scope<bool> widths(inline_widths_current_, inline_widths_current);
  sized_hint_ = 0;
  tab_line_ = UINT32_MAX;
  const edit_left taken = std::exchange(edit_left_, edit_left::nothing);
  // Text that no run covers (its analysis failed) has no clusters to step over.
  if (text.is_empty() || runs.is_empty()) {
    line_items.clear();
    lines.clear();
    ink_reach = 0;
    advances = natural_advances;
    return lines_bottom_ = 0;
  }
  const style* s = block->get_style(v);
  int32_t ws = s ? s->white_space : style::unset;
  bool collapse = lines_ws_collapses(ws), wrap = lines_ws_wraps(ws);
  // Lines are in the block's content coordinates: its borders and paddings lie outside them,
  // the inner ones (box-sizing, scrolling) inside, above the first line.
  int32_t y = block->has_layout_data() ? inner_edge(*block->layout, 1) : 0;
  // The lines an edit laid out again stand while their first line has the span it had.
  if (taken != edit_left::nothing && !floats_beside(floats) && v->get_float_free_span(block, floats, y) == edit_span_)
    return lines_bottom_;
  line_items.clear();
  lines.clear();
  ink_reach = 0;
  advances = natural_advances;
  lines_bottom_ = lay_out_lines(v, block, floats, collapse, wrap, y, 0, uint32_t(text.length()));
  return lines_bottom_;
}

int32_t text_flow::lay_out_lines(view* v, element* block, const floats_place& floats, bool collapse, bool wrap, int32_t y,
                                 uint32_t start, uint32_t end) {
  line_fit fit;
  while (start < end) {
    if (!fit_line(v, block, floats, wrap, y, start, 0, fit)) {
      const int32_t oy = floats.offset.y;
      if (floats_ctx* ctx = lines_floats_of(floats))
        y = std::max(y, ctx->find_band(v, y + oy, int32_t(std::ceil(fit.first_width + 0.5f)), block) - oy);
      fit_line(v, block, floats, wrap, y, start, 1, fit);
    }
    // A line always moves on, even when nothing in it had width.
    if (fit.end <= start) fit.end = start + 1;
    y += build_line(v, block, collapse, y, fit, start);
    for (element* f : fit.left_floats) v->place_left_float(f, y, block);
    for (element* f : fit.right_floats) v->place_right_float(f, y, block);
    y = below_cleared_floats(v, block, floats, y, fit.end - 1);
    start = fit.end;
  }
  return y;
}

size_t text_flow::line_from(uint32_t at) const {
  if (lines.is_empty() || at >= lines.last().end_char) return lines.length();
  return size_t(std::lower_bound(lines.begin(), lines.end(), at, [](const text_line& l, uint32_t p) { return l.first_char < p; }) -
                lines.begin());
}

bool text_flow::floats_beside(const floats_place& floats) {
  const floats_ctx* ctx = lines_floats_of(floats);
  return ctx && ctx->has_floats();
}

void text_flow::splice_lines(view* v, element* block, const floats_place& floats, uint32_t start, uint32_t old_end,
                             uint32_t new_end, int32_t glyph_delta) {
  lines_flag_scope<uint8_t> busy(layout_busy, 1);
  sized_hint_ = 0;
  tab_line_ = UINT32_MAX;
  const style* s = block->get_style(v);
  int32_t ws = s ? s->white_space : style::unset;
  // The old paragraphs' lines and items, and those after them, which move.
  auto item_of_line = [&](size_t line) {
    return size_t(std::lower_bound(line_items.begin(), line_items.end(), int32_t(line),
                                   [](const line_item& it, int32_t l) { return it.line < l; }) -
                  line_items.begin());
  };
  const size_t first_line = line_from(start), end_line = line_from(old_end);
  const size_t first_item = item_of_line(first_line), end_item = item_of_line(end_line);
  const int32_t top = lines[first_line].top, old_bottom = end_line < lines.length() ? lines[end_line].top : lines_bottom_;
  tool::array<text_line> later_lines(lines.to_slice().sub(end_line));
  tool::array<line_item> later_items;
  later_items.reserve(line_items.length() - end_item);
  for (size_t i = end_item; i < line_items.length(); ++i) later_items.push(std::move(line_items[i]));
  lines.resize(first_line);
  line_items.resize(first_item);
  const int32_t bottom = lay_out_lines(v, block, floats, lines_ws_collapses(ws), lines_ws_wraps(ws), top, start, new_end);
  const int32_t dy = bottom - old_bottom, chars = int32_t(new_end - old_end);
  const int32_t line_delta = int32_t(lines.length()) - int32_t(end_line), item_delta = int32_t(line_items.length()) - int32_t(end_item);
  for (size_t i = 0; i < later_lines.length(); ++i) {
    text_line l = later_lines[i];
    // A line without items keeps both ends at 0.
    const size_t own = size_t(l.first_item) - end_item;
    if (l.last_item >= l.first_item && size_t(l.first_item) >= end_item && own < later_items.length() &&
        later_items[own].line == int32_t(end_line + i)) {
      l.first_item += item_delta;
      l.last_item += item_delta;
    }
    l.top += dy;
    l.first_char += uint32_t(chars);
    l.end_char += uint32_t(chars);
    lines.push(l);
  }
  for (line_item& it : later_items) {
    it.first_glyph += uint32_t(glyph_delta);
    it.line += line_delta;
    line_items.push(std::move(it));
  }
  lines_bottom_ += dy;
}

// A line that ends with a break which clears floats ("clear" on a BR) has the next line start
// below the floats of the sides it names.
int32_t text_flow::below_cleared_floats(view* v, element* block, const floats_place& floats, int32_t y, uint32_t last) const {
  // A BR stands in the text as its placeholder: a line ending in any other unit clears nothing.
  if (last >= text.length() || text[last] != 0) return y;
  const text_run& r = runs[size_t(run_of_char(last))];
  if (!r.node || !r.node->is_element() || !static_cast<element*>(r.node.ptr())->is_br()) return y;
  int32_t clear = static_cast<element*>(r.node.ptr())->get_style(v)->clear;
  if (!int_is_set(clear) || clear == style_marker::inherit || clear <= 0) return y;
  floats_ctx* ctx = lines_floats_of(floats);
  if (!ctx || !ctx->has_floats()) return y;
  int32_t bottom = ctx->clearance_of(clear);
  return bottom == INT32_MIN ? y : std::max(y, clamp_layout_length(int64_t(bottom) - floats.offset.y));
}

bool text_flow::fit_line(view* v, element* block, const floats_place& floats, bool wrap, int32_t y, uint32_t start,
                         int pass, line_fit& out) {
  const style* s = block->get_style(v);
  out.end = start;
  out.width = 0;
  out.first_width = 0;
  out.left_floats.clear();
  out.right_floats.clear();
  out.span = v->get_float_free_span(block, floats, y);
  if (start == 0 && s && !s->text_indent.is_undefined()) {
    pixels px(v, block);
    px.value = s->text_indent;
    px.reference_width = out.span.right - out.span.left;
    int32_t indent = int32_t(std::lround(px.width()));
    if (s->direction == 1)
      out.span.right -= indent;
    else
      out.span.left += indent;
  }
  float available = float(std::max(out.span.right - out.span.left, 0));
  float limit = s && s->word_break == 2 ? 1.0f : s && s->word_wrap == 1 ? available : unbounded;
  bool taken = false, fitted = false, first = true;
  float sum = 0;
  flow_cursor c;
  seek(c, start);
  out.first_run = c.run;
  uint32_t n = uint32_t(text.length());
  flow_segment seg;
  // The segments the measuring walked are taken as they are, without the general step.
  const bool known = limit == unbounded && !recording_segments_;
  while (c.pos < n) {
    if (!(known && text[c.pos] != 0 && take_known_segment(c, seg))) next_segment(v, block, c, limit, start, seg);
    // A positioned atomic element is drawn and hit by its layer root, with which it registers.
    if (element* e = seg.inline_element; e && e->is_positioned(v)) e->update_layer_root(v);
    if (element* e = seg.inline_element; e && e->get_float_side(v) != 0) {
      float w = margin_box_width(v, e);
      bool deferred = !out.left_floats.is_empty() || !out.right_floats.is_empty();
      if (!deferred && (!fitted || sum + w <= available)) {
        out.span = e->get_float_side(v) == 1 ? v->place_left_float(e, y, block) : v->place_right_float(e, y, block);
        available = float(std::max(out.span.right - out.span.left, 0));
      } else {
        (e->get_float_side(v) == 1 ? out.left_floats : out.right_floats).push(e);
      }
      out.end = seg.end;
      taken = true;
      continue;
    }
    if (first) out.first_width = seg.width;
    first = false;
    if (wrap && sum + seg.width > available) {
      if (fitted || pass == 0) break;
      // Alone and too wide: its own width, so that alignment still places it.
      out.end = seg.end;
      out.width = seg.width;
      return true;
    }
    out.width = sum + seg.width;
    sum = out.width + seg.space;
    out.end = seg.end;
    taken = fitted = true;
    if (seg.mandatory_break) break;
  }
  return taken;
}

void text_flow::next_segment(view* v, element* block, flow_cursor& c, float limit, uint32_t line_start, flow_segment& out) {
  out = flow_segment();
  uint32_t n = uint32_t(text.length());
  if (element* e = inline_element_at(v, c)) {
    bool br = e->tag == tag::id_br;
    // A BR only ends the line: it has no box to size.
    out.inline_element = br ? nullptr : e;
    // Floats are sized here too: placing them needs their margin box.
    if (!br && !e->is_out_of_flow(v)) {
      if (!inline_sizes_current_ && !(recording_segments_ && size_inline_alone(v, *block, e))) {
        if (inline_widths_current_ && take_sized_alone(e)) flow_lay_out_sized(v, *block, e);
        else flow_lay_out_alone(v, *block, e);
      }
      uint32_t g = glyph_index(c);
      out.width = margin_box_width(v, e) + (g < natural_advances.length() ? natural_advances[g] : 0.0f);
    }
    next_cluster(c);
    out.end = c.pos;
    out.mandatory_break = br || (out.end < n && out.end > 0 && break_after(out.end - 1) == 2);
    return;
  }
  if (limit == unbounded && !recording_segments_ && take_known_segment(c, out)) return;
  walk_segment(v, block, c, limit, line_start, out);
}

void text_flow::walk_segment(view* v, element* block, flow_cursor& c, float limit, uint32_t line_start, flow_segment& out) {
  const uint32_t n = uint32_t(text.length());
  // Walked on locals: stores through the caller's cursor and segment could alias the flow's
  // arrays and force every cluster step to read them again.
  lines_segment_walk s;
  bool tabbed = false;
  flow_cursor at = c;
  const cluster_walk walk = this->walk();
  while (at.pos < n) {
    if (lines_walk_run(walk, at, limit, s)) break;
    flow_cursor next = at;
    float w = walk.step_cluster(next);
    if (walk.is_breakable_space(at.pos)) {
      if (walk.text[at.pos] == u'\t') {
        w = tab_advance(v, block, line_start, at.pos);
        tabbed = true;
      }
      s.pending += w;
    } else {
      if (s.has && limit <= s.width + s.pending + w) break;
      s.width += s.pending + w;
      s.pending = 0;
      s.has = true;
    }
    at = next;
    int rule = walk.break_after(at.pos - 1);
    if (rule == 0 && at.pos < n && walk.text[at.pos] != 0) continue;
    s.mandatory = rule == 2;
    break;
  }
  if (recording_segments_ && !tabbed && limit == unbounded)
    known_segments_.push(known_segment{c.pos, at, s.width, s.pending, s.mandatory});
  c = at;
  out.inline_element = nullptr;
  out.width = s.width;
  out.mandatory_break = s.mandatory;
  out.end = c.pos;
  out.space = s.pending;
}

bool text_flow::size_inline_alone(view* v, element& block, element* e) {
  if (!text_flow::of(e) || e->airborn() || e->has_script_flag(script_flag::size_changing_handler)) return false;
  const style* s = e->get_style(v);
  if ((int_is_set(s->overflow_x) || int_is_set(s->overflow_y)) && s->max_overflow() > 0) return false;
  const layout_data& d = *block.layout;
  e->resolve_horizontal_edges(v, {d.content_width, d.content_height});
  e->layout->content_width = e->used_width(v, d.content_width);
  inline_layouts_skipped_ = true;
  sized_alone_.push(e);
  return true;
}

bool text_flow::take_sized_alone(const element* e) {
  // A block that did not fit its line is met again at the start of the next one.
  if (sized_hint_ > 0 && sized_alone_[sized_hint_ - 1] == e) return true;
  if (sized_hint_ >= sized_alone_.length() || sized_alone_[sized_hint_] != e) return false;
  ++sized_hint_;
  return true;
}

bool text_flow::find_known_segment(flow_cursor& c, flow_segment& out) {
  // A segment that did not fit its line starts the next one.
  if (const size_t last = known_hint_ - 1; known_hint_ > 0 && last < known_segments_.length() && known_segments_[last].from == c.pos) {
    take_known_at(last, c, out);
    return true;
  }
  const known_segment* found = std::lower_bound(known_segments_.begin(), known_segments_.end(), c.pos,
                                                [](const known_segment& k, uint32_t pos) { return k.from < pos; });
  const size_t i = size_t(found - known_segments_.begin());
  if (i >= known_segments_.length() || found->from != c.pos) return false;
  take_known_at(i, c, out);
  return true;
}

float text_flow::tab_advance(view* v, element* block, uint32_t line_start, uint32_t pos) {
  const style* s = block->get_style(v);
  int32_t size = s && int_is_set(s->tab_size) && s->tab_size != style_marker::inherit ? s->tab_size : 8;
  if (tab_line_ != line_start || pos < tab_pos_) {
    tab_line_ = line_start;
    tab_pos_ = line_start;
    tab_column_ = 0;
  }
  // A tab-size of 0 (or less) makes tabs advance nothing.
  auto advance_of = [&](int64_t column) -> int64_t { return size > 0 ? size - column % size : 0; };
  for (uint32_t i = tab_pos_; i < pos; ++i) tab_column_ += text[i] == u'\t' ? advance_of(tab_column_) : 1;
  int64_t columns = advance_of(tab_column_);
  tab_column_ += columns;
  tab_pos_ = pos + 1;
  tool::handle<gool::font> f = v->get_font(s);
  float w = f ? float(columns) * f->ch_width() : 0.0f;
  flow_cursor c;
  seek(c, pos);
  uint32_t g = glyph_index(c);
  if (g < advances.length()) advances[g] = w;
  return w;
}

}  // namespace html::tflow
