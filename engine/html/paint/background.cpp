// Backgrounds and foregrounds of boxes: the area background-clip or foreground-clip names,
// filled with the filtered backdrop, colour, then the image layer, then the gradient over it;
// clipped to the rounded box or border shape, as one path fill when no image needs a clip layer.
// A body's background fills the root when the root keeps the theme's document colour.
#include <memory>

#include "gool/application.h"
#include "gool/graphics.h"
#include "gool/paint_guards.h"
#include "gool/path.h"
#include "gool/path_image.h"
#include "html/dom/element.h"
#include "html/layout/kinds/block_image.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/paint/box_paint.h"
#include "html/paint/gradient_brush.h"
#include "html/style/style.h"

namespace html {

namespace {

bool background_gradient_counts(const tool::handle<gradient>& g) { return g && !g->stops.is_empty(); }

bool background_paints(const style& s) {
  return paint_color_shows(s.background_color) || s.background.image.get_image() ||
         background_gradient_counts(s.background_gradient) || filter_v::has_filters(s.backdrop_filter.ptr());
}

// The backdrop filter goes under everything else, where the back end has effects.
void background_fill_backdrop(view* v, gool::graphics* gx, const gool::rect& box, element* e, const style& s) {
  if (!e || !filter_v::has_filters(s.backdrop_filter.ptr())) return;
  gool::application* app = gx->get_application();
  if (app && app->has_gpu_device()) e->draw_backdrop(v, gx, box, s.backdrop_filter.ptr());
}

gool::rectf background_rectf(const gool::rect& r) {
  return {float(r.left), float(r.top), float(r.right), float(r.bottom)};
}

void background_fill_gradient(view* v, gool::graphics* gx, const gool::rect& box, element* e,
                              const tool::handle<gradient>& g) {
  if (!background_gradient_counts(g) || box.is_empty()) return;
  if (tool::handle<gool::brush> b = make_gradient_brush(v, background_rectf(box), e, *g))
    gx->fill_rect_brush(background_rectf(box), b.ptr());
}

// The root's background as the master sheet gives it: the theme's document colour, with no
// picture or gradient over it.
bool background_is_document_default(const style& s) {
  static const uint32_t document_color = attribute_id_of_cstr("document");
  const tool::value* theme = s.vars.find(document_color);
  return theme && theme->type() == tool::value::t_color && theme->bits() == s.background_color &&
         !s.background.image.get_image() && !background_gradient_counts(s.background_gradient) &&
         !filter_v::has_filters(s.backdrop_filter.ptr());
}

// A document that gives its body a background and leaves its root the document colour: the
// body's background fills the root, so that it reaches the window's edges past the body's
// margins, and the body paints none of its own.
element* background_from_body(view* v, element* root) {
  if (!root->is_document() || root->tag != tag::id_html) return nullptr;
  const style* rs = root->get_style(v);
  if (!rs || !background_is_document_default(*rs)) return nullptr;
  for (const node_handle& n : root->children) {
    if (!n->is_element() || static_cast<element*>(n.ptr())->tag != tag::id_body) continue;
    auto* body = static_cast<element*>(n.ptr());
    const style* bs = body->get_style(v);
    return bs && background_paints(*bs) ? body : nullptr;
  }
  return nullptr;
}

}  // namespace

void element::draw_background(view* v, gool::graphics* gx, gool::point origin) {
  const style* s = get_style(v);
  if (!s) return;
  if (element* body = background_from_body(v, this)) {
    const style* bs = body->get_style(v);
    bs->draw_background_box(v, gx, paint_moved(paint_area(v, this, bs->background.clip), origin), body);
    return;
  }
  if (!background_paints(*s)) return;
  if (tag == tag::id_body && parent() && background_from_body(v, parent()) == this) return;
  s->draw_background_box(v, gx, paint_moved(background_clip_box(v), origin), this);
}

void element::draw_foreground(view* v, gool::graphics* gx, gool::point origin) {
  const style* s = get_style(v);
  if (!s) return;
  bool paints = paint_color_shows(s->foreground_color) || s->foreground.image.get_image() ||
                background_gradient_counts(s->foreground_gradient) || is_image_block() || behaviors;
  if (!paints) return;
  s->draw_foreground_layer(v, gx, paint_moved(foreground_clip_box(v), origin), this);
  if (is_image_block()) block_image::draw_selection_highlight(*this, v, gx, origin);
}

gool::rect element::background_clip_box(view* v) {
  const style* s = get_style(v);
  return paint_area(v, this, s ? s->background.clip : paint_border_box);
}

gool::rect element::foreground_clip_box(view* v) {
  const style* s = get_style(v);
  int32_t clip = s ? s->foreground.clip : paint_border_box;
  return clip == paint_hit_margin_box ? outline_box(v, 0) : paint_area(v, this, clip);
}

void style::draw_background_box(view* v, gool::graphics* gx, const gool::rect& box, element* e, uint8_t corners) const {
  tool::handle<gool::path> shape;
  gool::rect rect = box;
  if (border_shape)
    shape = border_shape->get_path(gx->get_application(), {box.width(), box.height()}, {box.left, box.top});
  else
    shape = rounded_box_path(v, gx, box, rect, e, corners);
  if (!shape) {
    fill_background_rect(v, gx, rect, e);
    return;
  }
  if (fill_background_path(v, gx, shape.ptr(), e)) return;
  // An image is clipped to the shape by a path layer.
  paint_path_layer clip(gx, shape.ptr());
  fill_background_rect(v, gx, rect, e);
}

void style::fill_background_rect(view* v, gool::graphics* gx, const gool::rect& box, element* e) const {
  background_fill_backdrop(v, gx, box, e, *this);
  if (paint_color_shows(background_color)) gx->fill_rect_color(box, gool::resolve_color(background_color));
  draw_image_layer(v, gx, background, box, false, e);
  background_fill_gradient(v, gx, box, e, background_gradient);
}

bool style::fill_background_path(view* v, gool::graphics* gx, gool::path* p, element* e) const {
  if (background.image.get_image()) return false;
  gool::rectf bounds = p->get_bounds();
  background_fill_backdrop(v, gx, {int(bounds.left), int(bounds.top), int(bounds.right), int(bounds.bottom)}, e, *this);
  if (paint_color_shows(background_color)) {
    gool::state_guard state(gx);
    gx->set_fill_color(gool::resolve_color(background_color));
    gx->set_stroke_color(std::nullopt);
    gx->draw_path(p, true, false);
  }
  if (background_gradient_counts(background_gradient)) {
    gool::state_guard state(gx);
    if (tool::handle<gool::brush> b = make_gradient_brush(v, p->get_bounds(), e, *background_gradient)) {
      gx->set_fill_brush(b.ptr());
      gx->set_stroke_color(std::nullopt);
      gx->draw_path(p, true, false);
    }
  }
  return true;
}

void style::draw_foreground_layer(view* v, gool::graphics* gx, gool::rect box, element* e) const {
  tool::handle<gool::path> shape;
  if (int_is_set(foreground.clip)) shape = rounded_box_path(v, gx, box, box, e);
  paint_path_layer clip(gx, shape.ptr());
  if (paint_color_shows(foreground_color)) gx->fill_rect_color(box, gool::resolve_color(foreground_color));
  background_fill_gradient(v, gx, box, e, foreground_gradient);
  draw_image_layer(v, gx, foreground, box, true, e);
}

}  // namespace html
