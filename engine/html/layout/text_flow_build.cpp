// Building one line: its runs in visual order become line items placed from the aligned start,
// the line's ascent and descent come from the items' fonts, line-height and vertical-align,
// and atomic inline elements are moved onto the line. Justification stretches the line's
// white space.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "html/css/pixels.h"
#include "html/dom/element.h"
#include "html/layout/box_sizing.h"
#include "html/layout/text_collect.h"
#include "html/layout/text_flow.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html::tflow {
namespace {

// Vertical-align codes.
enum build_valign : int32_t { va_top = 1, va_middle = 2, va_bottom = 3, va_sub = 4, va_super = 5, va_baseline = 6,
                              va_text_top = 7, va_text_bottom = 8, va_text_middle = 9 };

// What the items of a line ask of its height.
struct build_extent {
  int32_t asc_max = -1000, desc_max = -1000, box_max = 0;
  bool top = false, middle = false, bottom = false;

  // A box aligned to the line's top, middle or bottom; false for baseline-aligned codes.
  bool take_box(int32_t valign, int32_t h) {
    bool is_top = valign == va_top || valign == va_text_top, is_middle = valign == va_middle,
         is_bottom = valign == va_bottom || valign == va_text_bottom;
    if (!is_top && !is_middle && !is_bottom) return false;
    box_max = std::max(box_max, h);
    top |= is_top, middle |= is_middle, bottom |= is_bottom;
    return true;
  }
  void take_baseline(int32_t ascent, int32_t descent) {
    asc_max = std::max(asc_max, ascent);
    desc_max = std::max(desc_max, descent);
  }
  // The line's ascent and descent once every item is in.
  void settle(int32_t& ascent, int32_t& descent) const {
    ascent = std::max(asc_max, 0);
    descent = std::max(desc_max, 0);
    if (asc_max == -1000 && desc_max == -1000) ascent = descent = 0;
    if (ascent + descent >= box_max) return;
    int32_t n = ascent + (box_max - descent - ascent) / 2, d = box_max - n;
    if (middle || (top && bottom)) {
      ascent = n, descent = d;
    } else if (top) {
      descent = box_max - ascent;
    } else if (bottom) {
      ascent = box_max - descent;
    } else {
      ascent += (box_max - descent - ascent) / 2;
      descent = box_max - ascent;
    }
  }
};

// The baseline shift of sub and super content, accumulated up to the block; none for the block.
int32_t build_shift(view* v, element* e, element* block) { return e && e != block ? e->get_vertical_align_offset(v, block) : 0; }

// What ink_reach takes for a line with an atomic inline box: no line is left out.
constexpr int32_t build_unbounded_reach = INT32_MAX / 4;

// The font's ascent and descent, changed by the style's line-height; font_height is the font's
// own ascent plus descent.
void build_text_metrics(view* v, element* e, const style* s, gool::font* f, int32_t& ascent, int32_t& descent,
                        int32_t& font_height) {
  int x_height = 0;
  ascent = descent = 0;
  if (f) f->metrics(ascent, descent, x_height, f->size);
  font_height = ascent + descent;
  if (!s || s->line_height.is_undefined() || s->line_height.unit() == length::keyword) return;
  if (s->line_height.unit() == length::percent) {
    float h = (float(s->line_height.stored()) / 100000.0f * (f ? f->size : 0) - (f ? f->cap_height : 0)) * 0.5f;
    ascent = int32_t(h + (f ? f->cap_height : 0));
    descent = int32_t(h);
    return;
  }
  pixels px(v, e);
  px.value = s->line_height;
  px.reference_height = ascent + descent;
  int32_t l = int32_t(std::lround(px.height()));
  ascent += (l - ascent - descent) / 2;
  descent = l - ascent;
}

// The visual run order and the atomic items' extents of the line being built. Building a line
// can lay out an inline block, which builds lines of its own: each level of that nesting has
// its own pair, kept for the thread and reused by every later line, so that building a line
// allocates nothing for them.
struct build_scratch {
  tool::array<int32_t> order;
  tool::array<text_flow::content_extent> extents;
};

class build_scratch_lease {
public:
  build_scratch_lease() {
    if (levels_.size() <= depth_) levels_.push_back(std::make_unique<build_scratch>());
    scratch_ = levels_[depth_++].get();
    scratch_->order.clear();
    scratch_->extents.clear();
  }
  ~build_scratch_lease() { --depth_; }
  build_scratch_lease(const build_scratch_lease&) = delete;
  build_scratch_lease& operator=(const build_scratch_lease&) = delete;
  build_scratch* operator->() const { return scratch_; }

private:
  build_scratch* scratch_;
  static thread_local std::vector<std::unique_ptr<build_scratch>> levels_;
  static thread_local size_t depth_;
};
thread_local std::vector<std::unique_ptr<build_scratch>> build_scratch_lease::levels_;
thread_local size_t build_scratch_lease::depth_ = 0;

int32_t build_resolved_align(const style* s) {
  int32_t a = s ? s->text_align : 0;
  bool rtl = s && s->direction == 1;
  if (a == 1 || a == 2 || a == 3 || a == 4) return a;
  if (a == 6) return rtl ? 1 : 3;
  return rtl ? 3 : 1;
}

}  // namespace

void text_flow::visual_run_order(uint32_t start, uint32_t end, tool::array<int32_t>& out) const {
  flow_cursor c;
  seek(c, start);
  visual_run_order_from(c.run, end, out);
}

void text_flow::visual_run_order_from(int32_t first_run, uint32_t end, tool::array<int32_t>& out) const {
  out.clear();
  uint8_t top = 0, lowest_odd = 0xFF;
  for (int32_t i = first_run; i >= 0 && i < int32_t(runs.length()) && runs[i].start < end; ++i) {
    out.push(i);
    uint8_t level = runs[i].level() & 0x1F;
    top = std::max(top, level);
    if (level & 1) lowest_odd = std::min(lowest_odd, level);
  }
  // Rule L2: from the highest level down to the lowest odd one, reverse every maximal
  // sequence at that level or above.
  for (int level = top; level >= int(lowest_odd) && level > 0; --level) {
    for (size_t i = 0; i < out.length();) {
      if ((runs[out[i]].level() & 0x1F) < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < out.length() && (runs[out[j]].level() & 0x1F) >= level) ++j;
      std::reverse(out.data() + i, out.data() + j);
      i = j;
    }
  }
}

void text_flow::run_glyphs(int32_t run, uint32_t start, uint32_t end, uint32_t& first, uint32_t& count) const {
  const text_run& r = runs[run];
  uint32_t from = std::max(r.start, start), to = std::min(r.end(), end);
  first = r.first_glyph;
  count = 0;
  if (from >= to || r.glyph_count <= 0) return;
  first = r.first_glyph + cluster_map[from];
  uint32_t last = to < r.end() ? r.first_glyph + cluster_map[to] : r.first_glyph + uint32_t(r.glyph_count);
  count = last > first ? last - first : 0;
}

void text_flow::justify_line(view* v, element* block, uint32_t start, uint32_t end, float left, float right) {
  flow_cursor c;
  seek(c, start);
  uint32_t spaces = 0;
  float natural = 0;
  for (; c.pos < end;) {
    flow_cursor next = c;
    next_cluster(next);
    if (is_breakable_space(c.pos)) ++spaces;
    for (uint32_t g = glyph_index(c), to = glyph_index(next); g < to && g < advances.length(); ++g) natural += advances[g];
    c = next;
  }
  if (!spaces) return;
  float extra = ((right - left + 1) - natural) / float(spaces);
  tool::handle<gool::font> f = v->get_font(block->get_style(v));
  if (extra <= 0 || !f || extra > f->size) return;
  for (seek(c, start); c.pos < end; next_cluster(c))
    if (is_breakable_space(c.pos) && glyph_index(c) < advances.length()) advances[glyph_index(c)] += extra;
}

int32_t text_flow::build_line(view* v, element* block, bool collapse, int32_t y, const line_fit& fit, uint32_t start) {
  const style* bs = block->get_style(v);
  uint32_t end = fit.end, shown = end;
  // Collapsible white space at the line's end hangs: no item, no width.
  if (collapse && !(end - start == 1 && text[start] == 0x2009))
    while (shown > start && is_breakable_space(shown - 1)) --shown;
  build_scratch_lease scratch;
  visual_run_order_from(fit.first_run, shown, scratch->order);
  // Most paragraphs are one line of a few runs: their first line takes no room for more.
  if (lines.capacity() == 0) lines.reserve(1);
  if (line_items.capacity() == 0) line_items.reserve(scratch->order.length());
  float left = float(fit.span.left), right = float(fit.span.right), x = left;
  switch (build_resolved_align(bs)) {
    case 2: x = left + (right - left + 1 - fit.width) * 0.5f; break;
    case 3: x = right - fit.width; break;
    case 4:
      if (end < text.length()) justify_line(v, block, start, shown, left, right);
      else if (bs && bs->direction == 1) x = right - fit.width;
      break;
    default: break;
  }
  int32_t line_index = int32_t(lines.length());
  int32_t first_item = int32_t(line_items.length());
  build_extent ext;
  for (int32_t ri : scratch->order) {
    const text_run& r = runs[ri];
    uint32_t g0 = 0, count = 0;
    run_glyphs(ri, start, shown, g0, count);
    bool cr = r.length == 1 && text[r.start] == u'\r';
    if (count == 0 && !cr) continue;
    element* e = r.element();
    const style* s = r.get_style(v);
    float w = 0;
    int32_t valign = va_baseline;
    line_item item;
    // The extent of an atomic element read here, for placing it once the line is built.
    content_extent extent;
    bool extent_read = false;
    if (r.node && r.node->is_element() && text[r.start] == 0) {
      // An atomic inline element.
      if (e->is_out_of_flow(v)) {
        e->set_position({int(x), y});
        continue;
      }
      if (e->get_float_side(v) != 0) continue;
      int32_t above = 0, below = 0, h = 0;
      if (e->is_br()) {
        // A line break is as tall as its font's text: a line of breaks alone keeps its height.
        int32_t font_height = 0;
        build_text_metrics(v, e, s, v->get_font(s).ptr(), above, below, font_height);
        h = above + below;
      } else if (e->has_layout_data()) {
        e->get_content_extent(v, above, below, h);
        extent = {0, above, below, h};
        extent_read = true;
      }
      valign = s && s->vertical_align > 0 ? s->vertical_align : va_baseline;
      if (!ext.take_box(valign, h)) {
        int32_t shift = build_shift(v, e, block);
        ext.take_baseline(above - shift, below + shift);
      }
      // With the room of the inline boxes around it.
      w = margin_box_width(v, e) + (g0 < natural_advances.length() ? natural_advances[g0] : 0.0f);
      if (g0 < advances.length()) advances[g0] = w;
      // A box paints its own overflow and shadows too, which its line does not bound; a BR
      // paints nothing.
      if (!e->is_br()) ink_reach = build_unbounded_reach;
    } else {
      tool::handle<gool::font> f = r.font ? r.font : v->get_font(s);
      int32_t ascent = 0, descent = 0, font_height = 0;
      build_text_metrics(v, e, s, f.ptr(), ascent, descent, font_height);
      if (e != block && s && s->vertical_align > 0) valign = s->vertical_align;
      const int32_t shift = build_shift(v, e, block);
      if (!ext.take_box(valign, ascent + descent)) ext.take_baseline(ascent - shift, descent + shift);
      w = advance_sum(g0, count);
      // The glyphs may reach out of the line box by the font's whole height (the line-height
      // may be smaller) and the run's shift.
      ink_reach = std::max(ink_reach, font_height + std::abs(shift));
      item.font = std::move(f);
    }
    if (count == 0) continue;
    item.item_style = const_cast<style*>(s);
    item.node = r.node;
    item.x = r.is_rtl() ? x + w : x;
    item.first_glyph = g0;
    item.glyph_count = count;
    item.level = r.level();
    item.run_flag = r.flags() & text_run::sideways_flag;
    item.valign = uint8_t(valign);
    item.line = line_index;
    item.pseudo = r.pseudo;
    item.char_mark = r.char_mark;
    if (extent_read) {
      extent.item = int32_t(line_items.length());
      scratch->extents.push(extent);
    }
    line_items.push(std::move(item));
    x += w;
  }
  int32_t ascent = 0, descent = 0;
  ext.settle(ascent, descent);
  text_line line;
  line.top = y;
  line.baseline = ascent;
  line.height = ascent + descent;
  if (int32_t(line_items.length()) > first_item) {
    line.first_item = first_item;
    line.last_item = int32_t(line_items.length()) - 1;
  }
  line.first_char = start;
  line.end_char = end;
  lines.push(line);
  place_inline_boxes(v, block, line, scratch->extents.to_slice());
  return line.height;
}

void text_flow::place_inline_boxes(view* v, element* block, const text_line& line, tool::slice<content_extent> extents) {
  if (line.last_item < line.first_item || line_items.is_empty()) return;
  size_t known = 0;
  for (int32_t i = line.first_item; i <= line.last_item; ++i) {
    line_item& item = line_items[i];
    element* e = item.inline_element(v);
    if (!e || !e->has_layout_data()) continue;
    // The extents measure the margin box; the position is the content box's, which holds the
    // inner edges.
    element::extents m = edges_around_content(*e);
    int32_t above = 0, below = 0, h = 0;
    while (known < extents.length && extents[known].item < i) ++known;
    if (known < extents.length && extents[known].item == i)
      above = extents[known].above, below = extents[known].below, h = extents[known].height;
    else
      e->get_content_extent(v, above, below, h);
    int32_t valign = item.valign;
    int32_t top = line.top + m.top;
    if (valign == va_top || valign == va_text_top)
      top = line.top + m.top;
    else if (valign == va_middle || valign == va_text_middle)
      top = line.top + (line.height - h) / 2 + m.top;
    else if (valign == va_bottom || valign == va_text_bottom)
      top = line.top + line.height - h + m.top;
    else
      top = line.top + line.baseline + build_shift(v, e, block) - above + m.top;
    // Where its glyph stands beside the room of the boxes opening and closing at it: moved by
    // its offset from the start of its advance, the end right to left.
    const uint32_t g = item.first_glyph;
    float offset = g < glyph_offsets.length() ? glyph_offsets[g].advance_offset : 0.0f;
    float advance = g < advances.length() ? advances[g] : margin_box_width(v, e);
    float left = item.is_rtl() ? item.x - advance - offset : item.x + offset;
    e->set_position({int32_t(std::lround(left)) + m.left, top});
  }
}

element* line_item::element() const {
  if (!node) return nullptr;
  return node->is_element() ? static_cast<html::element*>(node.ptr()) : node->parent();
}

html::element* line_item::inline_element(view* v) const {
  if (glyph_count != 1 || !node || !node->is_element()) return nullptr;
  auto* e = static_cast<html::element*>(node.ptr());
  return is_inline_flow(v, e) ? nullptr : e;
}

}  // namespace html::tflow
