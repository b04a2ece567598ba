// Test support for element geometry: elements whose layout the test plays (records of what
// they are asked to lay out, a transform, a child search answer), layout records and styles set
// by the test, and lengths written as CSS text.
#pragma once

#include <string>
#include <vector>

#include "html/css/length.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace geometry_fixture {

using tool::handle;

class geo_element : public html::element {
public:
  explicit geo_element(uint32_t t = html::tag::id_div) : html::element(t) {}

  bool compute_transform(html::view*, gool::affine_matrix& m) override {
    if (!transformed) return false;
    m.multiply(transform);
    return true;
  }
  html::element* find_child_element_at(html::view*, gool::point& p, int, bool) override {
    searched_at.push_back(p);
    return child_hit;
  }
  int layout_for_width(html::view*, int w) override {
    widths.push_back(w);
    return 0;
  }
  int layout_for_height(html::view*, int h) override {
    heights.push_back(h);
    return 0;
  }
  void measure_intrinsic_widths(html::view*) override { ++measured; }

  bool transformed = false;
  gool::affine_matrix transform;
  html::element* child_hit = nullptr;
  std::vector<gool::point> searched_at;
  std::vector<int> widths, heights;
  int measured = 0;
};

// A CSS length from its text ("50%", "10px", "auto", "min-content").
inline html::length css(const char16_t* text) {
  html::length l;
  if (!l.parse_keyword(tool::wchars(text))) l.parse(tool::wchars(text), html::length::mode_pixels);
  return l;
}

// A displayed block style the test fills further.
inline handle<html::style> block_style() {
  handle<html::style> s(new html::style());
  s->display = html::style::display_block;
  s->visibility = html::style::visible;
  return s;
}

// Gives the element the style and a layout record of its own with a content size, its layout
// object taken as current (so ensure_layout keeps the record).
inline html::layout_data& give_layout(html::element* e, const handle<html::style>& s, int width, int height) {
  handle<html::layout_data> d(new html::block_layout_data());
  d->content_width = width;
  d->content_height = height;
  d->set_up = true;
  e->layout = d;
  e->used_style = s;
  e->computed_style = s;
  e->internal_flags |= html::flag::has_layout_object | html::flag::layout_current;
  return *d;
}

inline handle<geo_element> child_of(html::element* parent, uint32_t t = html::tag::id_div) {
  handle<geo_element> c(new geo_element(t));
  c->set_parent_link(parent);
  c->set_index(int(parent->children.length()));
  parent->children.push(c);
  return c;
}

inline std::string point_text(gool::point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

}  // namespace geometry_fixture
