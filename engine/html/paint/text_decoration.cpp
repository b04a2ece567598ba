// Text decorations: underline, overline and line-through of a run and of its inline ancestors,
// solid, dotted, dashed or wavy. The wave pictures and their one tinted copy are process-wide,
// made once under a lock by whichever thread paints first.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "gool/application.h"
#include "gool/bitmap.h"
#include "gool/graphics.h"
#include "gool/image.h"
#include "gool/image_filters.h"
#include "html/css/pixels.h"
#include "html/dom/element.h"
#include "html/paint/box_paint.h"
#include "html/paint/text_painter.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

enum decoration_bits : int32_t { decoration_underline = 1, decoration_overline = 2, decoration_line_through = 4 };
enum decoration_style_code : int32_t { decoration_dotted = 2, decoration_dashed = 3, decoration_wavy = 4 };

int32_t decoration_lines(const style* s) {
  return s && int_is_set(s->text_decoration_line) && !int_is_inherit(s->text_decoration_line) ? s->text_decoration_line
                                                                                              : 0;
}

// Two styles that draw the same lines alike.
bool decoration_same(const style& a, const style& b) {
  return a.text_decoration_line == b.text_decoration_line && a.text_decoration_style == b.text_decoration_style &&
         a.text_decoration_color == b.text_decoration_color &&
         a.text_decoration_thickness == b.text_decoration_thickness;
}

// The wave picture for the resolution, tinted with the colour; null when it cannot be read.
tool::handle<gool::bitmap> decoration_wave(gool::application* app, bool double_size, gool::argb color) {
  static std::mutex lock;
  static tool::handle<gool::bitmap> plain[2];
  static tool::handle<gool::bitmap> tinted;
  static gool::bitmap* tinted_from = nullptr;
  static gool::argb tinted_color = 0;
  std::lock_guard<std::mutex> hold(lock);
  tool::handle<gool::bitmap>& source = plain[double_size ? 1 : 0];
  if (!source && app) {
    tool::bytes data = app->get_builtin_resource(double_size ? u"red-wave-2x.png" : u"red-wave.png");
    tool::handle<gool::image> img;
    if (!data.empty()) img = gool::image::create_from_bytes(data, tool::chars("wave.png"), nullptr);
    if (img && img->is_bitmap()) source = static_cast<gool::bitmap*>(img.ptr());
  }
  if (!source) return nullptr;
  if (!tinted || tinted_from != source.ptr() || tinted_color != color) {
    tinted = new gool::bitmap(*source);
    gool::image_filter_colorize(color).apply(*tinted);
    tinted_from = source.ptr();
    tinted_color = color;
  }
  return tinted;
}

}  // namespace

void draw_decoration_line(view* v, const style& s, gool::graphics* gx, const gool::rect& r, float thickness,
                          gool::argb default_color) {
  gool::color_ref c = s.text_decoration_color;
  bool own = c != gool::color_unset && c != gool::color_inherit &&
             c != gool::system_color_ref(gool::system_color_current);
  gool::argb color = own ? gool::resolve_color(c) : default_color;
  if ((color >> 24) == 0 || r.right <= r.left) return;
  int d = std::max(1, int(std::ceil(thickness)));
  switch (s.text_decoration_style) {
    case decoration_dotted: gx->draw_dashes_horizontal(r, color, d, 3 * d); break;
    case decoration_dashed: gx->draw_dashes_horizontal(r, color, 2 * d, 6 * d); break;
    case decoration_wavy: {
      int dpi = v ? v->get_resolution().y : 96;
      tool::handle<gool::bitmap> wave = decoration_wave(gx->get_application(), dpi / 96 >= 2, color);
      if (!wave) break;
      gool::rect band{r.left, r.top, r.right, r.top + wave->height()};
      // Tiled from x = 0 so that the waves of neighbouring runs join.
      gx->tile_image(wave.ptr(), band, {0, band.top});
      break;
    }
    default: gx->fill_rect_color(r, color); break;
  }
}

float text_painter::decoration_thickness(const style& s, const tflow::line_item& item) const {
  const length& l = s.text_decoration_thickness;
  float font_size = item.font ? item.font->size : 16.0f;
  float fallback = std::ceil(font_size / 15.0f);
  switch (l.unit()) {
    case length::undefined:
    case length::percent:
    case length::flex:
    case length::keyword:
    case length::width_percent:
    case length::height_percent: return fallback;
    default: break;
  }
  pixels px(v, item.element());
  px.value = l;
  float t = px.height();
  if (!std::isfinite(t) || t <= 0) return fallback;
  return std::min(t, float(paint_length_limit));
}

void text_painter::draw_decorations(float x, const tflow::line_item& item, float width) {
  // The styles whose lines show on the run: its own, then those of the inline elements up to
  // the block while they have lines, each kind of line once. A run nested in the last one
  // walked takes that one's list, so deep nesting walks each level once.
  constexpr int decoration_depth = 8;
  const style* chain[decoration_depth];
  int n = 0;
  element* e = item.element();
  const style* s = run_style;
  bool own = e && s == e->get_style(v);
  bool from_own = own;
  while (e && decoration_lines(s) && n < decoration_depth) {
    if (own && e == decorations_from) {
      for (int i = 0; i < decorations_count && n < decoration_depth; ++i)
        if (n == 0 || !decoration_same(*chain[n - 1], *decorations[i])) chain[n++] = decorations[i];
      break;
    }
    if (n == 0 || !decoration_same(*chain[n - 1], *s)) chain[n++] = s;
    if (!own) {
      s = e->get_style(v);
      own = true;
      continue;
    }
    if (e == block) break;
    e = e->parent();
    s = e ? e->get_style(v) : nullptr;
  }
  if (from_own) {
    decorations_from = item.element();
    decorations_count = n;
    std::copy(chain, chain + n, decorations);
  }
  if (n == 0) return;
  int ascent = 0, descent = 0, x_height = 0;
  if (item.font) item.font->metrics(ascent, descent, x_height, item.font->size);
  int32_t left = int32_t(std::lround(x)), right = int32_t(std::lround(x + width));
  // The outermost first, so that an inner element's own line stays on top.
  for (int i = n - 1; i >= 0; --i) {
    const style& d = *chain[i];
    int32_t lines = decoration_lines(&d);
    float t = decoration_thickness(d, item);
    int32_t ti = std::max<int32_t>(1, int32_t(std::lround(t)));
    auto draw_at = [&](int32_t top) { draw_decoration_line(v, d, graphics, {left, top, right, top + ti}, t, text_color); };
    if (lines & decoration_underline) draw_at(baseline + ti);
    if (lines & decoration_line_through) draw_at(baseline - ascent / 3);
    if (lines & decoration_overline) draw_at(baseline - ascent);
  }
}

}  // namespace html
