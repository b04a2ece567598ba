// The rich-text editor's caret: steady for a moment after each move, then blinking on the
// view's 500 ms element timer while the editor has the focus and the selection is collapsed,
// gone without the focus. Its colour is the style's caret colour, else the one that contrasts
// with the background behind the caret. Beside an element (no text to stand in) the caret is
// a small bracket glyph at the element's edge, at a block selected whole a corner glyph, both
// scaled with the resolution. The selection's bounds are the carets' boxes, or the selected
// elements' border boxes.
#include <algorithm>

#include "gool/color.h"
#include "gool/graphics.h"
#include "gool/path.h"
#include "html/behaviors/caret_blink.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/text_position.h"
#include "html/view/event_focus.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int32_t phase_hidden = 1, phase_shown = 2, phase_steady = 3;

// The caret glyphs in the order of the editor's cache: beside an element before and after it
// (a bracket over the line), at a block's start and end corner.
struct caret_glyph_shape {
  const char16_t* path_data;
  int32_t hotspot_x, hotspot_y;
};
constexpr caret_glyph_shape caret_glyph_shapes[] = {
    {u"M 0 0 H 1 V 5 H 9 V 6 H 1 V 11 H 0 Z", 1, 5},
    {u"M 0 0 H 1 V 5 H 9 V 6 H 1 V 11 H 0 Z", 1, 5},
    {u"M 0 0 H 9 V 1 H 1 V 9 H 0 Z", 1, 1},
    {u"M 0 8 H 8 V 0 H 9 V 9 H 0 Z", -5, 8},
};

bool has_caret_focus(const element* e) { return e->has_state(state::focus) || e->has_state(state::owns_focus); }

bool shows(gool::color_ref c) { return c != gool::color_unset && (gool::resolve_color(c) >> 24) != 0; }

}  // namespace

void richtext_ctl::show_caret(view* v, bool focused) {
  if (!v || !element_) return;
  if (!focused) {
    caret_phase = no_caret_phase;
    v->kill_element_timer(element_, caret_blink_timer, view::view_timer_kind);
  } else if (!has_caret_focus(element_) || !is_editable(element_)) {
    caret_phase = phase_hidden;
  } else {
    caret_phase = phase_shown;
    v->set_element_timer(element_, caret_blink_ms, caret_blink_timer, view::view_timer_kind);
  }
  refresh_caret(v);
}

bool richtext_ctl::on_timer(view* v, element*, uint64_t key, uint32_t kind) {
  if (kind == view::view_timer_kind && key == spell_check_timer_id) {
    spell_check_timer(v);
    return false;
  }
  if (!element_ || kind != view::view_timer_kind || key != caret_blink_timer) return false;
  const bool blinking = has_caret_focus(element_) && is_collapsed() && is_editable(element_);
  if (!blinking) caret_phase = no_caret_phase;
  else if (element_->has_state(state::focus)) caret_phase = caret_phase == phase_shown ? phase_hidden : phase_shown;
  else caret_phase = phase_steady;
  refresh_caret(v);
  return blinking;
}

bool richtext_ctl::on_focus(view* v, element* e, event& ev) {
  if (!element_) return false;
  const int code = ev.get_type();
  if (code == event_focus::focus_in || code == event_focus::focus_got)
    static_cast<event_focus&>(ev).wants_text_input = ime_allowed(element_) ? 1 : 0;
  if (code == event_focus::focus_request && takes_focus_request(v, ev)) return true;
  return htmlarea_ctl::on_focus(v, e, ev);
}

bool richtext_ctl::takes_focus_request(view* v, event& ev) {
  if (!caret.is_valid()) {
    bookmark first;
    if (move_caret_in_root(v, first, 10, {})) anchor = caret = first;
  }
  // A control in the content (other than a plain clickable) is content: the editor takes its
  // focus.
  element* target = ev.target.ptr();
  if (!target || target == element_ || !target->is_inside(element_, false) || !target->behaviors) return false;
  const int type = target->behaviors->get_type();
  if (type < 2 || type > 25 || type == 4) return false;
  ev.target = element_;
  return true;
}

gool::argb richtext_ctl::caret_color(view* v) {
  element* at = caret.is_live() ? caret.target->get_element_self() : nullptr;
  if (at && v) {
    const style* s = at->get_style(v);
    if (s && s->text_selection_caret_color != gool::color_unset) return gool::resolve_color(s->text_selection_caret_color);
    for (element* e = at; e; e = e->parent())
      if (const style* es = e->get_style(v); es && shows(es->background_color)) return gool::contrast_color(gool::resolve_color(es->background_color));
    return gool::contrast_color(0xFFFFFFFFu);
  }
  const style* s = element_ && v ? element_->get_style(v) : nullptr;
  if (s && s->text_selection_caret_color != gool::color_unset) return gool::resolve_color(s->text_selection_caret_color);
  if (s && shows(s->background_color)) return gool::contrast_color(gool::resolve_color(s->background_color) | 0xFF000000u);
  return 0xFF000000u;
}

bool richtext_ctl::draw_caret(view* v, gool::graphics* gx, const text_position& p) {
  if (!element_ || !is_editable(element_)) {
    if (caret_phase != no_caret_phase && caret_phase != 0) show_caret(v, false);
    return false;
  }
  const bool dropping = selection_->alt_caret.is_valid();
  if (p.kind == text_position::text_caret) {
    if (caret_phase != phase_shown && caret_phase != phase_steady && !dropping) return false;
    gool::rect r = p.caret_rect();
    if (r.right <= r.left) r.right = r.left + 1;
    gx->fill_rect_color(r, caret_color(v));
    return true;
  }
  if (caret_phase != phase_shown) return false;
  const caret_glyph* g = caret_glyph_for(gx, p);
  if (!g) return false;
  const gool::point dpi = v->get_resolution();
  const gool::sizef scale = {float(dpi.x) / 96.f, float(dpi.y) / 96.f};
  const gool::rect box = p.caret_rect();
  const gool::pointf origin = {float(box.left) - float(g->hotspot_x) * scale.width,
                               float(p.after ? box.bottom : box.top) - float(g->hotspot_y) * scale.height};
  gx->save_state();
  gx->set_fill_color(caret_color(v));
  gx->translate(origin);
  gx->scale(scale, {0, 0});
  gx->draw_path(g->glyph.ptr(), true, false);
  gx->set_fill_color(std::nullopt);
  gx->restore_state();
  return true;
}

const richtext_ctl::caret_glyph* richtext_ctl::caret_glyph_for(gool::graphics* gx, const text_position& p) {
  caret_glyph& g = caret_glyphs[(p.kind == text_position::corner_caret ? 2 : 0) + (p.after ? 1 : 0)];
  // A printer's graphics may be of another back end than the window's (and know no
  // application then): a path is drawn only by graphics of the back end that made it.
  gool::application* app = gx->get_application();
  if (!g.glyph || g.made_by != app) {
    const caret_glyph_shape& shape = caret_glyph_shapes[&g - caret_glyphs];
    tool::handle<gool::path> made = gx->create_path();
    if (!made || !made->parse_svg_path(tool::wchars(shape.path_data))) return nullptr;
    g = {shape.hotspot_x, shape.hotspot_y, made, app};
  }
  return &g;
}

void richtext_ctl::restyle_and_reset_caret(view* v, element* e) {
  if (!v || !e) return;
  e->invalidate_style(v, false);
  v->flush_updates_for(e);
  // The caret is placed again in the new layout, collapsed.
  if (caret.is_live()) select(v, caret, {});
}

bool richtext_ctl::get_selection_rect(view* v, element*, gool::rect& out) {
  out = {};
  if (!element_ || !v) return false;
  const int kind = selection_->selection_type(v);
  if (kind != selection_ctx::type_caret && kind != selection_ctx::type_text && kind != selection_ctx::type_element &&
      kind != selection_ctx::type_cells)
    return false;
  gool::rect r;
  if (kind == selection_ctx::type_caret || kind == selection_ctx::type_text) {
    for (const bookmark* b : {&anchor, &caret}) {
      gool::rect c = b->is_live() ? b->caret_rect(v) : gool::rect();
      // A caret's box may have no width, which a union would pass over.
      if (c.bottom > c.top) c.right = std::max(c.right, c.left + 1);
      r.unite(c);
    }
  } else {
    for (size_t i = selection_->selected.length(); i-- > 0;) r.unite(selection_->selected[i]->border_box(v, 4));
  }
  const gool::point at = element_->get_position_in_view(v);
  r.offset(-at.x, -at.y);
  out = r;
  return true;
}

}  // namespace html::behavior
