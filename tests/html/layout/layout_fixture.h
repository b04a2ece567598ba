// Test support for layout: markup parsed into a document in a view whose text the Direct2D back
// end shapes, styled by the style application (tag defaults, the master sheet, the page's
// sheets and "style" attributes), laid out as the root of the view at a client size, and
// dumped as its box tree.
#pragma once

#include <string>

#include "html/dom/bookmark.h"
#include "html/dom/document.h"
#include "html/view/view.h"

namespace layout_test {

struct laid_out {
  laid_out() = default;
  laid_out(laid_out&&) = default;
  laid_out& operator=(laid_out&&) = default;
  ~laid_out();
  tool::handle<html::view> view;
  tool::handle<html::document> doc;
  std::string dump;
  html::element* by_id(const char16_t* id) const;
};

// Parses and styles the markup in a view of that client size without laying it out; in the
// given view when there is one.
laid_out load(const std::string& markup, int width, int height, html::view* host = nullptr);
// The same, laid out at width x height and dumped.
laid_out lay_out(const std::string& markup, int width, int height, html::view* host = nullptr);

// The position (n, pos, after).
inline html::bookmark caret_place(html::node* n, int32_t pos, bool after) {
  html::bookmark b;
  b.target = n;
  b.pos = pos;
  b.after = after;
  return b;
}

}  // namespace layout_test
