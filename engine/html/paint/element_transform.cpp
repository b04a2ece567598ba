// The element's transform: its transform functions about its transform origin (the centre of
// its border box unless "transform-origin" says otherwise), in its own coordinates, and the same
// matrix moved to where the element's content origin lies on a graphics.
#include "gool/affine_matrix.h"
#include "html/dom/element.h"
#include "html/paint/box_paint.h"
#include "html/style/style.h"

namespace html {

namespace {

gool::affine_matrix element_transform_shift(float x, float y) { return {1, 0, 0, 1, x, y}; }

}  // namespace

bool element::compute_transform(view* v, gool::affine_matrix& m) {
  const style* s = get_style(v);
  if (!s || !s->transforms || !has_layout_data()) return false;
  // Functions apply right to left: the last one moves a point first.
  gool::affine_matrix f;
  const auto& items = s->transforms->items;
  for (size_t i = items.length(); i-- > 0;)
    if (items[i]) items[i]->apply(v, this, f);
  gool::rect box = border_box(v, 0);
  gool::size size{box.width(), box.height()};
  float ox = s->transform_origin_x.is_undefined() ? float(size.width) / 2
                                                  : float(paint_pixels(v, this, s->transform_origin_x, size, true));
  float oy = s->transform_origin_y.is_undefined() ? float(size.height) / 2
                                                  : float(paint_pixels(v, this, s->transform_origin_y, size, false));
  ox += float(box.left);
  oy += float(box.top);
  gool::affine_matrix about = element_transform_shift(-ox, -oy);
  about.multiply(f);
  about.multiply(element_transform_shift(ox, oy));
  m.multiply(about);
  return true;
}

bool element::transform_at(view* v, gool::affine_matrix& m, gool::point origin) {
  gool::affine_matrix own;
  if (!compute_transform(v, own)) return false;
  m = element_transform_shift(-float(origin.x), -float(origin.y));
  m.multiply(own);
  m.multiply(element_transform_shift(float(origin.x), float(origin.y)));
  return true;
}

}  // namespace html
