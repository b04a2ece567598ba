// Spell checking: a range hands the text of its visible text nodes to the checker node by node and marks each reported span "misspell", starting where the range
// starts; a laid-out subtree checks each paragraph once until its layout is dropped. With the
// application's checker for "en-US" exactly the misspelled words are marked, suggestions come
// with them and set_to_mark finds the word; an unknown language has no checker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/char_mark_ranges.h"
#include "html/layout/layout_fixture.h"
#include "html/layout/spell_check.h"
#include "html/view/application.h"

namespace {

using layout_test::caret_place;

// Reports every "teh"; "overlong" reports a span running past the end of the text.
class spell_check_test_checker : public tool::spell_checker {
public:
  int calls = 0;
  bool check(tool::wchars text, report error) override {
    ++calls;
    std::u16string s(text.start, text.length);
    bool clean = true;
    for (size_t at = s.find(u"teh"); at != std::u16string::npos; at = s.find(u"teh", at + 1), clean = false)
      error(tool::SPELL_ACTION_REPLACE, uint32_t(at), 3, tool::wchars(u"the", 3));
    if (size_t at = s.find(u"overlong"); at != std::u16string::npos) {
      error(tool::SPELL_ACTION_GET_SUGGESTIONS, uint32_t(at), 100, {});
      clean = false;
    }
    return clean;
  }
  tool::array<tool::ustring> suggest(tool::wchars) override { return {}; }
};

// The runs of characters marked "misspell" under the element, in document order.
std::vector<std::string> misspelled(html::node* n) {
  std::vector<std::string> out;
  if (n->is_text()) {
    tool::wchars t = n->get_text_slice();
    std::string run;
    for (size_t i = 0; i <= t.length; ++i) {
      bool marked = i < t.length && html::marks_hold(n->get_char_mark(int(i)), html::misspell_mark);
      if (marked) run += char(t[i]);
      else if (!run.empty()) out.push_back(std::exchange(run, {}));
    }
    return out;
  }
  for (html::node* c = n->get_first_child(); c; c = c->get_next_sibling()) {
    std::vector<std::string> more = misspelled(c);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

TEST(SpellCheck, ParagraphsOnceVisibleTextAndGeneratedText) {
  layout_test::laid_out r = layout_test::lay_out(
      "<style>p{margin:0}</style>"
      "<div id=root><p>teh cat and <b>teh</b> dog</p><p style='display:none'>teh hidden</p>"
      "<p><span style='visibility:hidden'>teh</span> shown overlong</p></div>",
      400, 200);
  spell_check_test_checker checker;
  html::element* root = r.by_id(u"root");
  root->spell_check_subtree(r.view.ptr(), &checker);
  EXPECT_EQ(misspelled(root), (std::vector<std::string>{"teh", "teh", "overlong"}));
  int calls = checker.calls;
  EXPECT_GT(calls, 0);
  // Checked already: its own marks do not ask again; the paragraph is checked anew once its
  // layout goes.
  r.view->update(false);
  root->spell_check_subtree(r.view.ptr(), &checker);
  EXPECT_EQ(checker.calls, calls);
  html::element* first = root->get_first_element_child();
  first->drop_layout(r.view.ptr());
  root->spell_check_subtree(r.view.ptr(), &checker);
  EXPECT_GT(checker.calls, calls);
  EXPECT_EQ(misspelled(root), (std::vector<std::string>{"teh", "teh", "overlong"}));
}

TEST(SpellCheck, DeepTreesDoNotRecurse) {
  std::string markup;
  for (int i = 0; i < 2000; ++i) markup += "<span>";
  markup += "teh";
  layout_test::laid_out r = layout_test::lay_out("<p id=p>" + markup + "</p>", 400, 100);
  spell_check_test_checker checker;
  r.doc->spell_check_subtree(r.view.ptr(), &checker);
  EXPECT_EQ(misspelled(r.by_id(u"p")), (std::vector<std::string>{"teh"}));
}

TEST(SpellCheck, RangesStartAndEndInsideNodes) {
  layout_test::laid_out r = layout_test::lay_out("<p id=p>teh teh teh</p>", 400, 100);
  html::node* t = r.by_id(u"p")->get_first_child();
  spell_check_test_checker checker;
  // From the second word up to the middle of the third: the checker's offsets count from where
  // the range starts.
  EXPECT_TRUE(html::spell_check_range(r.view.ptr(), &checker, caret_place(t, 4, false), caret_place(t, 9, false)));
  EXPECT_EQ(misspelled(t), (std::vector<std::string>{"teh"}));
  EXPECT_TRUE(html::marks_hold(t->get_char_mark(4), html::misspell_mark));
  EXPECT_FALSE(html::marks_hold(t->get_char_mark(0), html::misspell_mark));
  // The whole node again: the old mark comes off and all three are marked.
  html::spell_check_range(r.view.ptr(), &checker, t->make_start_position(), t->make_end_position());
  EXPECT_EQ(misspelled(t), (std::vector<std::string>(3, "teh")));
}

TEST(SpellCheck, TheApplicationsCheckerForEnglish) {
  tool::handle<tool::spell_checker> checker = html::application::get_spell_checker(u"en-US");
  ASSERT_TRUE(checker);
  EXPECT_FALSE(html::application::get_spell_checker(u"xx-XX")) << "an unknown language has no checker";
  layout_test::laid_out r =
      layout_test::lay_out("<p id=p>This paragrph has <i>two</i> mispelled words.</p><p id=empty></p>", 400, 100);
  html::element* p = r.by_id(u"p");
  p->spell_check_subtree(r.view.ptr(), checker.ptr());
  EXPECT_EQ(misspelled(p), (std::vector<std::string>{"paragrph", "mispelled"}));
  tool::array<tool::ustring> s = checker->suggest(u"paragrph");
  EXPECT_TRUE(std::find_if(s.begin(), s.end(), [](const tool::ustring& w) { return w == u"paragraph"; }) != s.end());

  // From a character inside the word, set_to_mark spans the word; outside it nothing moves.
  html::node* t = p->get_first_child();
  html::bookmark start = caret_place(t, 9, false), end;
  tool::ustring word;
  ASSERT_TRUE(start.set_to_mark(end, word, "misspell"));
  EXPECT_TRUE(word == u"paragrph");
  EXPECT_EQ(start.caret_offset(), 5);
  EXPECT_EQ(end.caret_offset(), 13);
  html::bookmark plain = caret_place(t, 1, false), untouched;
  EXPECT_FALSE(plain.set_to_mark(untouched, word, "misspell"));
  EXPECT_EQ(plain.pos, 1);
  EXPECT_FALSE(untouched.is_valid());

  // The whole document as one range: the same words.
  html::spell_check_range(r.view.ptr(), checker.ptr(), r.doc->make_start_position(), r.doc->make_end_position());
  EXPECT_EQ(misspelled(r.doc.ptr()), (std::vector<std::string>{"paragrph", "mispelled"}));

  html::element* empty = r.by_id(u"empty");
  EXPECT_TRUE(html::spell_check_range(r.view.ptr(), checker.ptr(), empty->make_start_position(), empty->make_end_position()));
}

}  // namespace
