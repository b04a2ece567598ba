// Whole documents painted in pixels: markup styled by real sheets, laid out at a size and drawn
// from the root onto a white surface.
#pragma once

#include <string>
#include <vector>

#include "html/layout/layout_fixture.h"
#include "html/paint/box_paint_fixture.h"

namespace mswin::testing {

class PagePaintFixture : public BoxPaintFixture {
protected:
  // The markup laid out at w x h and drawn from its root on white.
  tool::handle<gool::bitmap> page(const std::string& body, int w = 200, int h = 120) {
    std::string markup = "<html><head><style>html,body{margin:0;padding:0} div{margin:0}</style></head><body>" +
                         body + "</body></html>";
    doc_ = layout_test::lay_out(markup, w, h);
    return repaint(w, h);
  }
  // The laid-out document drawn again, as it is now.
  tool::handle<gool::bitmap> repaint(int w = 200, int h = 120) {
    return paint(w, h, [&](gool::graphics* g) {
      doc_.doc->draw(doc_.view.ptr(), g, doc_.doc->get_position_in_view(doc_.view.ptr()), true);
    });
  }
  layout_test::laid_out doc_;
};

struct page_point {
  int x, y;
  gool::argb color;
};

// A document and the colours it shows at points.
struct page_case {
  const char* name;
  std::string body;
  std::vector<page_point> points;
};

}  // namespace mswin::testing
