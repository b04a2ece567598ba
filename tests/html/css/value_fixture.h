// Test support for CSS values in context: a view with its own resolution, viewport, work area and
// font, an element with given sizes, and styles with a font size and zoom.
#pragma once

#include "gool/resolution_provider.h"
#include "gool/test_application.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "winapi_testing.h"

namespace value_fixture {

// The screen's resolution, read through the testing API, with a viewport and a scaling flag.
class test_provider : public gool::resolution_provider {
public:
  void set_resolution(int x, int y) override { screen.set_resolution(x, y); }
  gool::point get_resolution() override { return screen.get_resolution(); }
  void query_resolution() override { screen.query_resolution(); }
  bool is_scaling() override { return scaling; }
  gool::size get_viewport_size() override { return viewport; }

  gool::_resolution_provider screen;
  gool::size viewport{1000, 800};
  bool scaling = false;
};

class value_view : public html::view {
public:
  // Lives on the test's stack: the reference it starts with keeps handles from deleting it.
  value_view() : font(new gool::test_doubles::test_font(u"test")) { add_ref(); }
  gool::resolution_provider& get_resolution_provider() override { return provider; }
  gool::rect get_work_area() override { return work_area; }
  tool::handle<gool::font> get_font(const html::style*) override { return font; }

  // Sets the screen's DPI for this view; the destructor puts 96 back. The process-wide provider
  // (elements without a view) reads the screen again each time, so that a DPI it took while
  // this view lived does not outlive the view.
  void set_dpi(int dpi) {
    winapi_testing::set_screen_dpi(dpi, dpi);
    provider.query_resolution();
    gool::default_resolution_provider().query_resolution();
  }
  ~value_view() override {
    winapi_testing::set_screen_dpi(96, 96);
    gool::default_resolution_provider().query_resolution();
  }

  test_provider provider;
  gool::rect work_area{0, 0, 1600, 900};
  tool::handle<gool::test_doubles::test_font> font;
};

// An element whose size (its border box, without edges) the test gives.
class sized_element : public html::element {
public:
  sized_element() : html::element(html::tag::id_div) {}
  gool::size get_size() const override { return size; }
  int get_width_value(html::view*) override { return size.width; }
  int get_height_value(html::view*) override { return size.height; }
  int get_min_content_height(html::view*) override { return 17; }
  gool::size size;
};

// A style with a font size in points and, when given, a zoom.
inline tool::handle<html::style> style_with(int font_points, float zoom = std::numeric_limits<float>::infinity()) {
  tool::handle<html::style> s(new html::style);
  s->font_size = html::length(font_points * 1000, html::length::pt);
  s->zoom = zoom;
  return s;
}

inline html::length css_length(const char16_t* text) {
  html::length l;
  l.parse(tool::wchars(text), html::length::mode_pixels);
  return l;
}

}  // namespace value_fixture
