// The editors in pixels: the caret in its colour (contrasting with the field when unset) and
// thin inside the text, the selection's background, the pending composition's underline
// (thicker under its target clause), the password's mask and the placeholder of an empty field.
#include <gtest/gtest.h>

#include "editor_paint_fixture.h"
#include "html/behaviors/text_editors.h"

namespace {

class EditorPixels : public controls_test::editor_paint_fixture {};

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

// Inside the text the caret is a thin bar before the character, which stays in sight.
TEST_F(EditorPixels, TheCaretInsideTheTextIsThin) {
  page("<input id=a value=mmmm style='text-selection-caret-color:#ff0000; font-size:20px'>", 420, 60);
  doc_.view->update(false);
  focused(u"a", 1);
  auto* ed = dynamic_cast<html::behavior::textarea_ctl*>(doc_.by_id(u"a")->behaviors.ptr());
  ASSERT_NE(ed, nullptr);
  ed->select(doc_.view.ptr(), 2, 2);
  tool::handle<gool::bitmap> shot = repaint(420, 60);
  int red = count_in(shot.ptr(), u"a", 0xFFFF0000);
  EXPECT_GT(red, 8) << "the caret is drawn";
  EXPECT_LT(red, 40) << "one or two pixels wide, not the width of the m after it";
}

// A field's placeholder shows, dimmed, while it is empty and goes once it holds text; the
// field's value never holds it.
TEST_F(EditorPixels, PlaceholderShowsWhileTheFieldIsEmpty) {
  const gool::argb dimmed = 0xFF8A9099;
  std::string field = "style='display:block; width:150px; margin:4px'";
  page("<input id=ph placeholder='Search words' " + field + "><input id=plain " + field + "><input id=x value=x " +
           field + "><textarea id=notes placeholder='Notes' " + field + "></textarea>",
       200, 160);
  doc_.view->current_document = doc_.doc;
  doc_.view->update(false);
  tool::handle<gool::bitmap> shot = repaint(200, 160);
  EXPECT_GT(count_in(shot.ptr(), u"ph", dimmed, 40), 30);
  EXPECT_GT(count_in(shot.ptr(), u"notes", dimmed, 40), 15);
  EXPECT_EQ(count_in(shot.ptr(), u"plain", dimmed, 40), 0);
  focused(u"ph", 1);
  doc_.view->on_key(2, u'x', 0, -1);
  doc_.view->drain_posted(false);
  doc_.view->update(false);
  focused(u"plain", 1);
  shot = repaint(200, 160);
  EXPECT_TRUE(same_pixels(shot.ptr(), u"ph", u"x")) << "typed into, it shows its text alone";
  tool::value value;
  doc_.view->get_element_value(doc_.by_id(u"ph"), value);
  EXPECT_TRUE(value.to_string() == tool::ustring(u"x"));
  doc_.view->current_document.reset();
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

// The password shows one mask character per character, its own or the "password-char" one,
// exactly as an edit holding those characters shows them, and never its text.
TEST_F(EditorPixels, PasswordShowsItsMaskNeverItsText) {
  struct mask_case {
    const char* setting;
    const char* mask;
  } cases[] = {{"", "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF"}, {" password-char='#'", "######"}};
  for (const mask_case& c : cases) {
    SCOPED_TRACE(c.mask);
    std::string field = "style='display:block; width:150px; margin:4px'";
    tool::handle<gool::bitmap> shot = page("<input id=pw type=password value=secret " + field + c.setting + ">" +
                                               "<input id=mask value='" + c.mask + "' " + field + ">" +
                                               "<input id=text value=secret " + field + "><input id=empty " + field + ">",
                                           200, 140);
    EXPECT_GT(count_in(shot.ptr(), u"pw", 0xFF000000, 200), count_in(shot.ptr(), u"empty", 0xFF000000, 200) + 20)
        << "the mask is drawn";
    EXPECT_TRUE(same_pixels(shot.ptr(), u"pw", u"mask"));
    EXPECT_FALSE(same_pixels(shot.ptr(), u"pw", u"text"));
  }
}

}  // namespace
