// The three passes of an element in their fixed order (background, content, foreground) and the
// hooks that may take a pass over: the first animator, then the behaviors in chain order, then
// the view's script painter where the element's painter flag for the layer is set. The border
// goes under the content unless overflow clips, when it goes over it.
#include <atomic>

#include "gool/graphics.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/paint/animation.h"
#include "html/paint/box_paint.h"
#include "html/paint/cached_layer.h"
#include "html/paint/image_animator.h"
#include "html/paint/list_marker.h"
#include "html/style/css_content.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

std::atomic<cached_layer_painter*> element_passes_layer_painter{nullptr};

bool element_passes_clips(const style& s) { return s.max_overflow() > 0; }

// Restores the graphics' image interpolation when the element set its own.
class element_passes_interpolation {
public:
  element_passes_interpolation(gool::graphics* gx, const style& s) : gx_(gx) {
    if (!int_is_set(s.image_rendering) || int_is_inherit(s.image_rendering)) return;
    saved_ = gx->get_image_interpolation();
    gx->set_image_interpolation(s.image_rendering);
  }
  ~element_passes_interpolation() {
    if (saved_ != unset) gx_->set_image_interpolation(saved_);
  }
  element_passes_interpolation(const element_passes_interpolation&) = delete;
  element_passes_interpolation& operator=(const element_passes_interpolation&) = delete;

private:
  static constexpr int unset = 3;
  gool::graphics* gx_;
  int saved_ = unset;
};

void element_passes_draw_pseudo(view* v, gool::graphics* gx, element* owner, element* pseudo, uint32_t laid_out_flag,
                                gool::point origin, bool above) {
  if (!pseudo) return;
  const style* ps = pseudo->get_style(v);
  if (!ps) return;
  int32_t z = int_is_set(ps->z_index) && !int_is_inherit(ps->z_index) ? ps->z_index : -1;
  if ((z >= 0) != above) return;
  if (!(owner->box_flags & laid_out_flag)) {
    owner->box_flags |= laid_out_flag;
    pseudo->ensure_layout(v);
    // Its borders and paddings, against the owner's box, so that its frame is drawn.
    gool::size reference = owner->get_size();
    pseudo->resolve_horizontal_edges(v, reference);
    pseudo->resolve_vertical_edges(v, reference);
    pseudo->layout_width(v, pseudo->get_width_value(v));
    pseudo->layout_height(v, pseudo->get_height_value(v));
  }
  gool::point at = pseudo->get_offset_position(v);
  pseudo->draw(v, gx, {origin.x + at.x, origin.y + at.y}, true);
}

}  // namespace

void set_cached_layer_painter(cached_layer_painter* painter) { element_passes_layer_painter.store(painter); }
cached_layer_painter* get_cached_layer_painter() { return element_passes_layer_painter.load(); }

void element::draw_to(view* v, gool::graphics* gx, gool::point origin, bool hooks) {
  if (hooks && animations && animations->draw_hook(v, gx, this, origin)) return;
  const style* s = get_style(v);
  element_passes_interpolation interpolation(gx, *s);
  draw_background_pass(v, gx, origin);
  cached_layer_painter* cached = s->layer == 1 ? get_cached_layer_painter() : nullptr;
  if (!cached || !cached->draw_content_pass(v, gx, this, origin, hooks)) draw_content_pass(v, gx, origin, hooks);
  draw_foreground_pass(v, gx, origin);
}

void element::draw_background_pass(view* v, gool::graphics* gx, gool::point origin) {
  if (visit_behaviors(behaviors, [&](ctl* c) { return c->draw_background(v, gx, this, origin); })) return;
  if (v && has_script_flag(script_flag::paint_background) && v->on_paint_background(gx, this, origin)) return;
  const style* s = get_style(v);
  if (s->background.image.get_image()) image_animator::play(v, this, false);
  draw_background(v, gx, origin);
  draw_marker_and_shade(v, gx, origin, -1);
  if (!element_passes_clips(*s)) draw_border(v, gx, origin);
}

void element::draw_content_pass(view* v, gool::graphics* gx, gool::point origin, bool hooks) {
  bool taken = hooks && animations && animations->draw_hook_outer(v, gx, this, origin);
  if (!taken && !visit_behaviors(behaviors, [&](ctl* c) { return c->draw_content(v, gx, this, origin); }))
    v ? v->draw_element_content(this, gx, origin) : draw_content(v, gx, origin, true);
  if (element_passes_clips(*get_style(v))) draw_border(v, gx, origin);
  if (has_layout_data() && (layout->vscrollbar() || layout->hscrollbar())) layout->draw_scrollbars(v, gx, this, origin);
}

void element::draw_foreground_pass(view* v, gool::graphics* gx, gool::point origin) {
  const style* s = get_style(v);
  bool painted = visit_behaviors(behaviors, [&](ctl* c) { return c->draw_foreground(v, gx, this, origin); }) ||
                 (v && has_script_flag(script_flag::paint_foreground) && v->on_paint_foreground(gx, this, origin));
  if (!painted) {
    if (s->foreground.image.get_image()) image_animator::play(v, this, true);
    draw_foreground(v, gx, origin);
    draw_floats(v, gx, origin);
    draw_marker_and_shade(v, gx, origin, 1);
  }
  if (s->display == style::display_list_item && int_is_set(s->list_style_type) &&
      s->list_style_type != list_type::none)
    draw_list_marker(v, gx, origin);
  visit_behaviors(behaviors, [&](ctl* c) { return c->draw_outline(v, gx, this, origin); });
  if (v && has_script_flag(script_flag::paint_outline)) v->on_paint_outline(gx, this, origin);
}

void element::draw_content(view* v, gool::graphics* gx, gool::point origin, bool clip) {
  klass().draw_content(*this, v, gx, origin, clip);
}

// Pass -1 and 0 draw the pseudo-elements below the content, 1 and 2 those above it; painting
// asks each group once (passes -1 and 1), so that none is drawn twice.
void element::draw_marker_and_shade(view* v, gool::graphics* gx, gool::point origin, int pass) {
  css_content* g = generated();
  if (!g) return;
  bool above = pass > 0;
  element_passes_draw_pseudo(v, gx, this, g->marker.ptr(), marker_laid_out, origin, above);
  element_passes_draw_pseudo(v, gx, this, g->shade.ptr(), shade_laid_out, origin, above);
}

void element::release_paint_cache(view*, gool::graphics*, bool& done) {
  if (done || !has_layout_data() || !layout->cached) return;
  layout->cached.reset();
  done = true;
}

void view::draw_element_content(element* e, gool::graphics* gx, gool::point origin) {
  if (e->has_script_flag(script_flag::paint_content) && on_paint_content(gx, e, origin)) return;
  const style* s = e->get_style(this);
  if (element_passes_clips(*s)) {
    gool::rect box = paint_moved(e->border_box(this, 0), origin), rect;
    // A rounded corner clips the content to the rounded border box.
    if (tool::handle<gool::path> shape = s->rounded_box_path(this, gx, box, rect, e)) {
      paint_path_layer clip(gx, shape.ptr());
      e->draw_content(this, gx, origin, true);
      return;
    }
  }
  e->draw_content(this, gx, origin, true);
}

}  // namespace html
