// Misspelled words in pixels: a paragraph checked with the application's checker for "en-US"
// shows the master sheet's wavy red underline below exactly its two misspelled words, and
// nothing red elsewhere; a page's own ::mark(misspell) rule changes their look, its background
// behind the words alone.
#include <string>

#include "html/dom/text.h"
#include "html/layout/spell_check.h"
#include "html/paint/text_paint_fixture.h"
#include "html/view/application.h"

namespace mswin::testing {
namespace {

using SpellingMarks = OnEachBackEnd<TextPaint>;

// The columns of the node's characters [from, to) in view pixels.
std::pair<int, int> spelling_columns(html::view* v, html::node* t, int from, int to) {
  gool::rect r = html::text_range_rect(v, layout_test::caret_place(t, from, false), layout_test::caret_place(t, to, false));
  return {r.left, r.right};
}

TEST_P(SpellingMarks, WavyRedUnderTheMisspelledWordsOnly) {
  ASSERT_NE(app(), nullptr);
  tool::handle<tool::spell_checker> checker = html::application::get_spell_checker(u"en-US");
  ASSERT_TRUE(checker);
  auto plain = page("<p id=p>Some wrds are wrng here</p>", 320, 60);
  EXPECT_EQ(ink(plain.ptr(), reddish).count, 0);
  html::element* p = doc_.by_id(u"p");
  p->spell_check_subtree(doc_.view.ptr(), checker.ptr());
  doc_.view->update(false);
  auto marked = repaint(320, 60);
  html::node* t = p->get_first_child();
  auto [a0, a1] = spelling_columns(doc_.view.ptr(), t, 5, 9);
  auto [b0, b1] = spelling_columns(doc_.view.ptr(), t, 14, 18);
  int base = baseline(u"p");
  for (auto [left, right] : {std::pair{a0, a1}, std::pair{b0, b1}}) {
    ink_box wave = ink(marked.ptr(), reddish, {left, base, right, 60});
    // The wave's faint ends aside, it runs under the whole word.
    EXPECT_GE(wave.right - wave.left, right - left - 6) << left;
  }
  ink_box all = ink(marked.ptr(), reddish);
  EXPECT_EQ(all.count, ink(marked.ptr(), reddish, {a0, base, a1, 60}).count + ink(marked.ptr(), reddish, {b0, base, b1, 60}).count)
      << "no red outside the two words";
  EXPECT_GE(all.top, base) << "the words' letters stay black";
}

// The rule's colour lands on the misspelled word alone: its letters (above the baseline) for
// "color", its box for "background-color"; the master sheet's wave stays under it either way.
TEST_P(SpellingMarks, ThePagesMarkRuleStylesTheWordAlone) {
  ASSERT_NE(app(), nullptr);
  tool::handle<tool::spell_checker> checker = html::application::get_spell_checker(u"en-US");
  ASSERT_TRUE(checker);
  for (const char* rule : {"color: blue", "background-color: blue"}) {
    SCOPED_TRACE(rule);
    page(("<style>p::mark(misspell) { " + std::string(rule) + " }</style><p id=p>Some wrds here</p>").c_str(), 320, 60);
    html::element* p = doc_.by_id(u"p");
    p->spell_check_subtree(doc_.view.ptr(), checker.ptr());
    doc_.view->update(false);
    auto marked = repaint(320, 60);
    auto [left, right] = spelling_columns(doc_.view.ptr(), p->get_first_child(), 5, 9);
    int base = baseline(u"p");
    ink_box blue = ink(marked.ptr(), bluish);
    ASSERT_FALSE(blue.empty());
    EXPECT_GE(blue.left, left - 1);
    EXPECT_LE(blue.right, right + 1);
    if (rule[0] == 'c') EXPECT_LE(blue.bottom, base + 1) << "the letters alone";
    EXPECT_FALSE(ink(marked.ptr(), reddish, {left, base, right, 60}).empty()) << "the master sheet's wave stays";
  }
}

INSTANTIATE_ON_EACH_BACK_END(SpellingMarks);

}  // namespace
}  // namespace mswin::testing
