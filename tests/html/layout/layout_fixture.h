// Test support for layout: markup parsed into a document in a view whose text the Direct2D back
// end shapes and draws, styled by the style application (tag defaults, the master sheet, the page's
// sheets and "style" attributes), laid out as the root of the view at a client size, and
// dumped as its box tree.
#pragma once

#include <string>

#include "html/dom/bookmark.h"
#include "html/dom/document.h"
#include "html/view/view.h"

namespace layout_test {

// A view whose paragraphs the process's back end (Direct2D, or GDI+ with Uniscribe) analyses,
// shapes and draws as a window's are, so that pages painted through it show their glyphs.
class text_view : public html::view {
public:
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) override;
  bool analyze_text_span(html::element* block, html::tflow::text_flow& flow,
                         tool::slice<html::tflow::text_span_piece> pieces) override;
  void draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                     gool::pointf origin, gool::argb color, const html::style* s) override;

private:
  static bool uses_gdiplus();
};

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
// given view when there is one, else in a `text_view`; the document's URL is the given one.
laid_out load(const std::string& markup, int width, int height, html::view* host = nullptr,
              const std::string& url = "test://layout.htm");
// The same, laid out at width x height and dumped.
laid_out lay_out(const std::string& markup, int width, int height, html::view* host = nullptr,
                 const std::string& url = "test://layout.htm");

// The position (n, pos, after).
inline html::bookmark caret_place(html::node* n, int32_t pos, bool after) {
  html::bookmark b;
  b.target = n;
  b.pos = pos;
  b.after = after;
  return b;
}

}  // namespace layout_test
