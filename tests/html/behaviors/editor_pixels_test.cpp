// The editors in pixels: the caret in its colour (contrasting with the field when unset) and the
// selection's background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/text_editors.h"
#include "html/paint/page_paint_fixture.h"
#include "html/view/view.h"
#include "winapi_testing.h"

namespace {

class EditorPixels : public mswin::testing::PagePaintFixture {
protected:
  void SetUp() override {
    PagePaintFixture::SetUp();
    html::register_builtin_behaviors();
    winapi_testing::use_manual_clock(true);
  }
  void TearDown() override {
    winapi_testing::use_manual_clock(false);
    PagePaintFixture::TearDown();
  }
  // Pixels inside the element's border box close to the colour.
  int count_in(gool::bitmap* b, const char16_t* id, gool::argb color, int tolerance = 60) {
    gool::rect r = doc_.by_id(id)->border_box(doc_.view.ptr(), 4);
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(r.bottom, b->height()); ++y)
      for (int x = std::max(0, r.left); x < std::min(r.right, b->width()); ++x) {
        gool::argb p = at(b, x, y);
        int d = 0;
        for (int s = 0; s < 24; s += 8) d += std::abs(int((p >> s) & 0xFF) - int((color >> s) & 0xFF));
        n += d < tolerance ? 1 : 0;
      }
    return n;
  }
  tool::handle<gool::bitmap> focused(const char16_t* id, int reason) {
    doc_.view->set_focus(doc_.by_id(id), reason, false);
    doc_.view->drain_posted(false);
    doc_.view->update(false);
    return repaint(420, 60);
  }
};

TEST_F(EditorPixels, CaretAndSelection) {
  page("<input id=a value=x style='text-selection-caret-color:#ff0000'> "
       "<input id=b value=x style='background-color:#000000; color:#000000'> "
       "<input id=c value=abc style='text-selection-background-color:#00ff00'>",
       420, 60);
  doc_.view->update(false);
  tool::handle<gool::bitmap> shot = repaint(420, 60);
  EXPECT_EQ(count_in(shot.ptr(), u"a", 0xFFFF0000), 0) << "no caret without the focus";
  shot = focused(u"a", 1);
  EXPECT_GT(count_in(shot.ptr(), u"a", 0xFFFF0000), 5) << "the caret in its colour";
  shot = focused(u"b", 1);
  EXPECT_GT(count_in(shot.ptr(), u"b", 0xFFFFFFFF), 5) << "an unset caret contrasts with the background";
  shot = focused(u"c", 2);
  EXPECT_GT(count_in(shot.ptr(), u"c", 0xFF00FF00), 20) << "focus by Tab selects all, on the selection colour";
}

}  // namespace
