// Painting a text block: its positioned members below and above the text, the text itself at
// the flow's origin (moved by the vertical alignment's content offset, or by the scroll
// position and clipped when the block's overflow is), with the view's current selection when
// that takes this block, and the caret.
#include "gool/paint_guards.h"
#include "html/layout/selection_ctx.h"
#include "html/layout/text_block.h"
#include "html/paint/box_paint.h"
#include "html/paint/text_painter.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// The selection in the flow at that origin, with its caret.
void text_block_paint_selection(element& e, view* v, text_block_layout_data& d, gool::graphics* gx, gool::point at,
                                selection_ctx* sel) {
  text_selection_paint rec;
  if (sel->highlight_start.is_live() && sel->highlight_end.is_live() &&
      !d.selection_glyph_range(v, &e, sel->highlight_start, sel->highlight_end, rec.second_start, rec.second_end))
    rec.second_start = rec.second_end = 0;
  if (rec.second_start < rec.second_end && sel->clause_start.is_live() && sel->clause_end.is_live() &&
      !d.selection_glyph_range(v, &e, sel->clause_start, sel->clause_end, rec.clause_start, rec.clause_end))
    rec.clause_start = rec.clause_end = 0;
  bookmark_range r = sel->normalized_range();
  bool touches = d.selection_glyph_range(v, &e, r.start, r.end, rec.start, rec.end);
  if (!touches) rec.start = rec.end = 0;
  if (!touches && !sel->alt_caret.is_live()) return paint_text_flow(v, &e, d, gx, at, nullptr);
  rec.background = sel->get_selection_background(v);
  rec.tint = sel->get_inactive_selection_background(v);
  rec.text = sel->get_selection_color(v);
  paint_text_flow(v, &e, d, gx, at, &rec);
  for (const bookmark* b : {&sel->alt_caret, &sel->caret}) {
    text_position p;
    if (!b->is_live() || !b->target->is_inside(&e, true) || !d.get_text_position(v, &e, *b, p)) continue;
    p.caret_box = paint_moved(p.caret_box, at);
    sel->draw_caret(v, gx, p);
    return;
  }
  e.klass().element_class::draw_selection(e, v, gx, {at.x + d.content_offset_x, at.y + d.content_offset_y}, sel);
}

// The text at the flow origin: with the view's selection when it is a caret or a text range
// that takes this block, else plain.
void text_block_paint_text(element& e, view* v, text_block_layout_data& d, gool::graphics* gx, gool::point at) {
  if (d.glyph_data.is_empty()) return;
  if (v && v->first_text_block_wanted && !v->first_text_block && at.y >= gx->clip_box.top &&
      at.y <= gx->clip_box.bottom)
    v->first_text_block = &e;
  selection_ctx* sel = v ? v->current_selection_ctx : nullptr;
  if (sel && sel->has_valid_position() && sel->selection_type(v) <= selection_ctx::type_text &&
      sel->accepts_element(&e))
    text_block_paint_selection(e, v, d, gx, at, sel);
  else
    paint_text_flow(v, &e, d, gx, at, nullptr);
}

}  // namespace

void text_block::draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const {
  text_block_layout_data* d = flow_of(e, v);
  if (!d || !gx) return;
  tool::handle<text_block_layout_data> hold(d);
  const style* s = e.get_style(v);
  gool::point scroll = e.get_content_origin(v);
  gool::point content{origin.x - scroll.x, origin.y - scroll.y};
  if (int_or_zero(s->overflow_x) <= 0 && int_or_zero(s->overflow_y) <= 0) {
    block::draw_positioned_members(e, v, gx, content, origin, true);
    text_block_paint_text(e, v, *d, gx, {origin.x - d->content_offset_x, origin.y - d->content_offset_y});
    block::draw_positioned_members(e, v, gx, content, origin, false);
    return;
  }
  gool::rect c = e.paint_clip_rect(v);
  if (c.is_empty() && clip) return;
  gool::clip_guard guard(gx, paint_moved(c, origin), clip, s->has_opaque_background() ? 0 : 1);
  guard.outline_pass = true;
  gool::rect viewport = e.get_viewport_rect(v);
  gool::point at = e.to_content_coords(v, origin);
  at = {at.x + viewport.left, at.y + viewport.top};
  block::draw_positioned_members(e, v, gx, content, origin, true);
  text_block_paint_text(e, v, *d, gx, at);
  block::draw_counted_outlines(e, v, gx, origin, guard, true);
  block::draw_positioned_members(e, v, gx, content, origin, false);
}

void text_block::draw_selection(element& e, view* v, gool::graphics* gx, gool::point origin, selection_ctx* sel) const {
  text_block_layout_data* d = flow_of(e, v);
  if (!d || !gx || !sel) return;
  tool::handle<text_block_layout_data> hold(d);
  text_block_paint_selection(e, v, *d, gx, {origin.x - d->content_offset_x, origin.y - d->content_offset_y}, sel);
}

}  // namespace html
