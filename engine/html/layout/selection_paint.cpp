// Selections drawn by elements themselves: the caret beside an element selected as a whole,
// and the tint over an inline image inside the focused editor's selected text.
#include <cmath>

#include "gool/graphics.h"
#include "html/css/pixels.h"
#include "html/dom/element_class.h"
#include "html/layout/kinds/block_image.h"
#include "html/layout/selection_ctx.h"
#include "html/paint/box_paint.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

void element_class::draw_selection(element& e, view* v, gool::graphics* gx, gool::point origin,
                                   selection_ctx* sel) const {
  if (!sel || sel->caret.target.ptr() != &e || sel->selection_type(v) != selection_ctx::type_element) return;
  pixels px(v, &e);
  px.value = e.get_style(v)->font_size;
  float size = px.height();
  int32_t h = std::isfinite(size) ? int32_t(std::lround(std::clamp(size, 0.0f, float(paint_length_limit)))) : 0;
  gool::rect box = paint_moved(e.border_box(v, 0), origin);
  text_position caret;
  int32_t top = sel->caret.after ? box.bottom - h : box.top;
  caret.caret_box = {box.left, top, box.left + 1, top + h};
  caret.line_top = caret.glyph_top = top;
  caret.line_bottom = caret.glyph_bottom = top + h;
  caret.after = sel->caret.after;
  // Only a block paints its own selection (an inline box's is its line's): the caret marks its
  // corner.
  caret.kind = text_position::corner_caret;
  sel->draw_caret(v, gx, caret);
}

void block_image::draw_selection_highlight(element& e, view* v, gool::graphics* gx, gool::point origin) {
  selection_ctx* sel = v ? v->current_selection_ctx : nullptr;
  if (!sel || !v->focus_element || !e.is_inline_level(v)) return;
  if (sel->selection_type(v) != selection_ctx::type_text || !sel->contains_element(&e)) return;
  gool::argb tint = sel->get_inactive_selection_background(v);
  if (tint >> 24) gx->fill_rect_color(paint_moved(e.border_box(v, 0), origin), tint);
}

}  // namespace html
