// The rich-text editor's caret in pixels: none without the focus, shown on focus and blinking
// on the testing clock, gone again with the focus; in the style's caret colour, else in the
// colour that contrasts with the background behind it; a read-only editor's caret stops.
#include <gtest/gtest.h>

#include "editor_paint_fixture.h"
#include "html/behaviors/richtext_ctl.h"

namespace {

class RichtextCaret : public controls_test::editor_paint_fixture {
protected:
  void TearDown() override {
    if (doc_.view) doc_.view->current_document.reset();
    editor_paint_fixture::TearDown();
  }
  int count(gool::argb color) { return count_in(repaint(300, 60).ptr(), u"ed", color); }
  html::behavior::richtext_ctl* editor() {
    for (html::ctl* b = doc_.by_id(u"ed")->behaviors.ptr(); b; b = b->next.ptr())
      if (auto* r = dynamic_cast<html::behavior::richtext_ctl*>(b)) return r;
    return nullptr;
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
};

TEST_F(RichtextCaret, BlinksWhileFocused) {
  page("<div id=ed style='behavior:richtext; text-selection-caret-color:#ff0000; font-size:20px; width:200px'>mm</div>"
       "<input id=other>",
       300, 60);
  ASSERT_NE(editor(), nullptr);
  doc_.view->update(false);
  EXPECT_EQ(count(0xFFFF0000), 0) << "no caret without the focus";
  focus(u"ed");
  ASSERT_TRUE(editor()->get_caret().is_live());
  const int shown = count(0xFFFF0000);
  EXPECT_GT(shown, 8) << "shown on focus";
  EXPECT_LT(shown, 60) << "a thin bar";
  wait(510);
  EXPECT_EQ(count(0xFFFF0000), 0) << "the blink's hidden phase";
  wait(510);
  EXPECT_EQ(count(0xFFFF0000), shown) << "and shown again";
  focus(u"other");
  wait(510);
  EXPECT_EQ(count(0xFFFF0000), 0) << "gone with the focus";
  EXPECT_EQ(editor()->caret_phase, html::behavior::richtext_ctl::no_caret_phase);
}

TEST_F(RichtextCaret, ContrastsWithTheBackgroundWhenUnset) {
  page("<div style='background-color:#000000'><div id=ed style='behavior:richtext; color:#000000; font-size:20px; width:200px'>"
       "mm</div></div>",
       300, 60);
  doc_.view->update(false);
  const int before = count(0xFFFFFFFF);
  focus(u"ed");
  EXPECT_GT(count(0xFFFFFFFF) - before, 8) << "a light caret on the dark background";
}

TEST_F(RichtextCaret, ReadOnlyStopsBlinking) {
  page("<div id=ed readonly style='behavior:richtext; text-selection-caret-color:#ff0000; font-size:20px'>mm</div>", 300, 60);
  focus(u"ed");
  EXPECT_EQ(count(0xFFFF0000), 0);
  EXPECT_NE(editor()->caret_phase, 2);
}

// A control inside the content asks for the focus: the editor takes it, with a caret.
TEST_F(RichtextCaret, ControlsInTheContentGiveTheEditorTheFocus) {
  page("<div id=ed style='behavior:richtext'>a<input id=in value=x>b</div><input id=out>", 300, 60);
  doc_.view->update(false);
  focus(u"in");
  EXPECT_EQ(doc_.view->focus_element.ptr(), doc_.by_id(u"ed"));
  EXPECT_TRUE(editor()->get_caret().is_valid());
  focus(u"out");
  EXPECT_EQ(doc_.view->focus_element.ptr(), doc_.by_id(u"out")) << "outside, the control keeps its own";
}

}  // namespace
