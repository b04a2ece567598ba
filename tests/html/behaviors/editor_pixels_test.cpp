// The editors in pixels: the caret in its colour (contrasting with the field when unset), the
// selection's background and the pending composition's underline, thicker under its target
// clause.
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

TEST_F(EditorPixels, CompositionUnderlined) {
  page("<input id=a value=ab style='text-selection-background-color:#00ff00'>", 420, 60);
  // compositions go to the focus of the view's current document
  doc_.view->current_document = doc_.doc;
  doc_.view->update(false);
  focused(u"a", 1);
  doc_.view->on_composition(0, tool::wchars(u"kan"), {}, -1);
  doc_.view->update(false);
  tool::handle<gool::bitmap> shot = repaint(420, 60);
  EXPECT_GT(count_in(shot.ptr(), u"a", 0xFF00FF00), 10) << "a line under the composition";
  doc_.view->on_composition(1, tool::wchars(u"KAN"), {}, -1);
  doc_.view->update(false);
  shot = repaint(420, 60);
  EXPECT_EQ(count_in(shot.ptr(), u"a", 0xFF00FF00), 0) << "none once committed";
  doc_.view->current_document.reset();
}

TEST_F(EditorPixels, TheTargetClauseIsUnderlinedThicker) {
  page("<input id=a style='text-selection-background-color:#00ff00'>", 420, 60);
  doc_.view->current_document = doc_.doc;
  doc_.view->update(false);
  focused(u"a", 1);
  auto* ed = dynamic_cast<html::behavior::textarea_ctl*>(doc_.by_id(u"a")->behaviors.ptr());
  ASSERT_NE(ed, nullptr);
  // Unconverted "ka", converting "na", with the caret after the clause.
  uint32_t clause[2] = {2, 3};
  doc_.view->on_composition(0, tool::wchars(u"kana"), tool::slice<uint32_t>(clause, 2), 4);
  doc_.view->update(false);
  tool::handle<gool::bitmap> shot = repaint(420, 60);
  gool::rect r = doc_.by_id(u"a")->border_box(doc_.view.ptr(), 4);
  int thin = 0, thick = 0;
  for (int x = r.left; x < r.right; ++x) {
    int rows = 0;
    for (int y = r.top; y < r.bottom; ++y) rows += at(shot.ptr(), x, y) == 0xFF00FF00u;
    thin += rows == 1;
    thick += rows == 2;
  }
  EXPECT_GT(thick, 4) << "under the clause";
  EXPECT_GT(thin, 4) << "under the rest";
  EXPECT_EQ(ed->caret_index(), 4);
  clause[0] = clause[1] = 0;
  doc_.view->on_composition(0, tool::wchars(u"kana"), {}, 1);
  EXPECT_EQ(ed->caret_index(), 1) << "the caret where the input method puts it";
  doc_.view->current_document.reset();
}

}  // namespace
