// The font of a computed style: family, size in points, weight and italic from the style (the
// view's default font where the style says nothing), realised by the graphics application at
// the view's resolution and kept in the style for later calls.
#include "gool/application.h"
#include "gool/font.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {
namespace {

// The style's font size in thousandths of a point; CSS and device-independent pixels are 3/4
// of a point.
int64_t view_font_points(const length& size) {
  int64_t n = size.stored();
  if (size.unit() == length::px || size.unit() == length::dip) return n * 72 / 96;
  return n;
}

int view_font_weight(int32_t weight) {
  if (weight == style_marker::not_set) return 400;
  if (weight == style_marker::inherit) return 0;
  return weight;
}

}  // namespace

tool::handle<gool::font> view::make_style_font(const style* s) {
  gool::application* app = gool::application::current();
  if (!s || !app) return nullptr;
  // Only this function keeps a font in the style: what it holds is one.
  if (s->font) return static_cast<gool::font*>(s->font.ptr());
  const style* fallback = get_default_font();
  tool::ustring family = s->font_family.is_empty() ? fallback->font_family : app->resolve_font_family(s->font_family.to_slice());
  int64_t points = view_font_points(s->font_size.is_undefined() ? fallback->font_size : s->font_size);
  bool italic = s->font_style != style_marker::not_set && s->font_style != 0;
  int32_t mode = s->font_rendering_mode;
  float resolution = mode == 2 ? 96.0f : float(get_resolution_provider().get_resolution().y);
  float pixels = float(double(points) * resolution / 72000.0);
  tool::handle<gool::font> f = app->create_font(family.to_slice(), pixels, view_font_weight(s->font_weight), italic, mode == 1 ? 0 : 1);
  if (!f) f = app->get_default_font();
  s->font = f.ptr();
  return f;
}

}  // namespace html
