// Documents whose text is shaped by the process's back end and drawn from the root onto white,
// and the bounds and hues of their ink.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "html/layout/layout_fixture.h"
#include "html/layout/text_block.h"
#include "html/paint/box_paint_fixture.h"

namespace mswin::testing {

struct ink_box {
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  int count = 0;
  bool empty() const { return count == 0; }
};

// The document of a text page: the body's paragraphs without margins, in 20 px DejaVu Sans.
inline std::string text_page_markup(const std::string& body) {
  return "<html><head><style>html,body{margin:0;padding:0;background:white} "
         "p{margin:0;font:20px 'DejaVu Sans';color:black}</style></head><body>" +
         body + "</body></html>";
}

class TextPaint : public BoxPaintFixture {
protected:
  // The body laid out at w x h and drawn.
  tool::handle<gool::bitmap> page(const std::string& body, int w = 240, int h = 60, int dpi = 0) {
    tool::handle<html::view> v(new layout_test::text_view());
    if (dpi) v->set_resolution(dpi, dpi);
    doc_ = layout_test::lay_out(text_page_markup(body), w, h, v.ptr());
    return repaint(w, h);
  }
  tool::handle<gool::bitmap> repaint(int w, int h) {
    auto b = paint(w, h, [&](gool::graphics* g) {
      doc_.doc->draw(doc_.view.ptr(), g, doc_.doc->get_position_in_view(doc_.view.ptr()), true);
    });
    return b;
  }
  // The bounds of pixels the test accepts within a region.
  template <class Accept>
  static ink_box ink(gool::bitmap* b, Accept accept, gool::rect area = {0, 0, INT32_MAX, INT32_MAX}) {
    ink_box r;
    for (int y = std::max(0, area.top); y < std::min(b->height(), area.bottom); ++y)
      for (int x = std::max(0, area.left); x < std::min(b->width(), area.right); ++x)
        if (accept(at(b, x, y))) {
          r.left = std::min(r.left, x), r.right = std::max(r.right, x + 1);
          r.top = std::min(r.top, y), r.bottom = std::max(r.bottom, y + 1);
          ++r.count;
        }
    return r;
  }
  static bool inked(gool::argb c) { return !near(c, white, 40); }
  // Mostly one channel: the hue of anti-aliased ink in that colour.
  static bool reddish(gool::argb c) { return inked(c) && ((c >> 16) & 0xFF) > ((c >> 8) & 0xFF) + 20; }
  static bool bluish(gool::argb c) { return inked(c) && (c & 0xFF) > ((c >> 16) & 0xFF) + 20; }
  static bool greyish(gool::argb c) {
    int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return inked(c) && std::abs(r - g) < 30 && std::abs(g - b) < 30;
  }
  // The first line's baseline in the paragraph's flow.
  int baseline(const char16_t* id) {
    html::element* p = doc_.by_id(id);
    auto* d = html::text_block::flow_of(*p, doc_.view.ptr());
    return p->get_position_in_view(doc_.view.ptr()).y - d->content_offset_y + d->lines[0].top + d->lines[0].baseline;
  }
  layout_test::laid_out doc_;
};

}  // namespace mswin::testing
