// Boxes painted from a style the test fills: an element with a layout record (content size,
// paddings, borders, margins), painted onto a white surface of the process's back end and compared
// with a reference the test draws with plain fills.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <string>

#include "gool/bitmap.h"
#include "html/dom/element.h"
#include "html/dom/image_rec.h"
#include "html/layout/layout_data.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {

using sides = std::array<int, 4>;  // left, top, right, bottom

inline html::length box_px(float v) { return html::length::from_number(v, html::length::px); }
inline html::length box_percent(float v) { return html::length::from_number(v, html::length::percent); }
inline gool::color_ref box_color(const char* text) { return gool::parse_color(tool::chars(text)); }

// A solid w x h bitmap whose top-left quadrant (of size q) may take a second colour.
inline tool::handle<gool::bitmap> box_picture(int w, int h, gool::argb color, gool::argb corner = 0, gool::size q = {}) {
  tool::handle<gool::bitmap> b(new gool::bitmap({w, h}, true, true));
  auto px = b->pixels_for_write();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y) * size_t(w) + size_t(x)] = corner && x < q.width && y < q.height ? corner : color;
  return b;
}

inline void box_set_image(html::image_layer& layer, gool::image* img) {
  layer.image.rec = new html::image_rec(tool::string("test:image"), img);
}

class BoxPaintFixture : public Direct2DSurfaceFixture {
protected:
  // An element whose content box is w x h with these paddings, borders (first components)
  // and margins, and a displayed style with the text colour black.
  html::element* make_box(int w, int h, sides padding = {}, sides border = {}, sides margin = {}) {
    element_ = new html::element(html::tag::id_div);
    style_ = new html::style();
    style_->display = html::style::display_block;
    style_->visibility = html::style::visible;
    style_->color = box_color("black");
    tool::handle<html::layout_data> d(new html::block_layout_data());
    d->content_width = w;
    d->content_height = h;
    for (int i = 0; i < 4; ++i) {
      d->paddings[i] = padding[i];
      d->borders[i] = int16_t(border[i]);
      d->margins[i] = margin[i];
    }
    d->set_up = true;
    element_->layout = d;
    element_->used_style = style_;
    return element_.ptr();
  }
  html::style& style() { return *style_; }
  html::element* element() { return element_.ptr(); }

  // A w x h white surface painted by `paint`.
  tool::handle<gool::bitmap> paint(int w, int h, const std::function<void(gool::graphics*)>& paint) {
    return BitsSurfaceFixture::draw(w, h, white, [&](gool::graphics& g) { paint(&g); });
  }
  // The same size of surface with plain fills (rectangle, colour) on white.
  tool::handle<gool::bitmap> reference(int w, int h, std::initializer_list<std::pair<gool::rect, gool::argb>> fills) {
    return BitsSurfaceFixture::draw(w, h, white, [&](gool::graphics& g) {
      for (const auto& [r, c] : fills) g.fill_rect_color(r, c);
    });
  }
  // Every pixel within the tolerance; the first difference is reported.
  static ::testing::AssertionResult same_pixels(gool::bitmap* actual, gool::bitmap* expected, int tolerance = 2) {
    if (actual->width() != expected->width() || actual->height() != expected->height())
      return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < actual->height(); ++y)
      for (int x = 0; x < actual->width(); ++x)
        if (!near(at(actual, x, y), at(expected, x, y), tolerance))
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << hex_of(at(actual, x, y))
                                               << ", expected " << hex_of(at(expected, x, y));
    return ::testing::AssertionSuccess();
  }

private:
  static std::string hex_of(gool::argb c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(c));
    return text;
  }

  html::element_handle element_;
  tool::handle<html::style> style_;
};

}  // namespace mswin::testing
