// The editors painted on the manual clock, for the pixel tests of carets, selections and
// compositions: the pixels of an element close to a colour, and two elements' pixels compared.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "html/behaviors/builtin_behaviors.h"
#include "html/paint/page_paint_fixture.h"
#include "html/view/view.h"
#include "winapi_testing.h"

namespace controls_test {

class editor_paint_fixture : public mswin::testing::PagePaintFixture {
protected:
  void SetUp() override {
    PagePaintFixture::SetUp();
    html::register_builtin_behaviors();
    winapi_testing::use_manual_clock(true);
  }
  void TearDown() override {
    if (doc_.view) doc_.view->current_document.reset();
    winapi_testing::use_manual_clock(false);
    PagePaintFixture::TearDown();
  }
  // Timers reach the elements of the view's current document.
  void focus(const char16_t* id) {
    doc_.view->current_document = doc_.doc;
    doc_.view->set_focus(doc_.by_id(id), 2, false);
    doc_.view->drain_posted(false);
    doc_.view->update(false);
  }
  void wait(int ms) {
    winapi_testing::advance_clock(ms);
    doc_.view->fire_due_timers();
    doc_.view->update(false);
  }
  // The colour channels, summed, differ by less than the tolerance.
  static bool close_to(gool::argb p, gool::argb color, int tolerance = 60) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(int((p >> s) & 0xFF) - int((color >> s) & 0xFF));
    return d < tolerance;
  }
  // Pixels inside the element's border box close to the colour.
  int count_in(gool::bitmap* b, const char16_t* id, gool::argb color, int tolerance = 60) {
    gool::rect r = doc_.by_id(id)->border_box(doc_.view.ptr(), 4);
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(r.bottom, b->height()); ++y)
      for (int x = std::max(0, r.left); x < std::min(r.right, b->width()); ++x) n += close_to(at(b, x, y), color, tolerance) ? 1 : 0;
    return n;
  }
  // The box of the surface's pixels close to the colour (empty without any), and their count.
  static std::pair<gool::rect, int> ink_of(gool::bitmap* b, gool::argb color) {
    gool::rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    int n = 0;
    for (int y = 0; y < b->height(); ++y)
      for (int x = 0; x < b->width(); ++x) {
        if (!close_to(at(b, x, y), color)) continue;
        ++n;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    return {n ? box : gool::rect(), n};
  }
  // Whether two elements of one size show the same pixels in their border boxes.
  bool same_pixels(gool::bitmap* b, const char16_t* one, const char16_t* other) {
    gool::rect r = doc_.by_id(one)->border_box(doc_.view.ptr(), 4), o = doc_.by_id(other)->border_box(doc_.view.ptr(), 4);
    if (r.right - r.left != o.right - o.left || r.bottom - r.top != o.bottom - o.top) return false;
    for (int y = 0; y < r.bottom - r.top; ++y)
      for (int x = 0; x < r.right - r.left; ++x)
        if (at(b, r.left + x, r.top + y) != at(b, o.left + x, o.top + y)) return false;
    return true;
  }
  tool::handle<gool::bitmap> focused(const char16_t* id, int reason) {
    doc_.view->set_focus(doc_.by_id(id), reason, false);
    doc_.view->drain_posted(false);
    doc_.view->update(false);
    return repaint(420, 60);
  }
};

}  // namespace controls_test
