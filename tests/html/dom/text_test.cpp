/*
 * Tests text nodes, alone or under a small hand-built parent, for blankness, splitting, merging,
 * caret positions and character marks. A position is a bookmark of a node, a character index and
 * an "after" flag, so the end of "ab" is index 1 with the flag set. The split and merge tests give
 * the text a parent first, because both change the list of children around it.
 */
#include "html/dom/text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "html/dom/element.h"

namespace html {
namespace {

tool::handle<text> make_text(const char16_t* s) { return tool::handle<text>(new text(tool::wchars(s))); }

TEST(Text, BlankTextIsWhiteSpaceOnlyAndNoBreakSpaceIsContent) {
  struct {
    const char16_t* chars;
    bool blank;
  } cases[] = {{u"", true}, {u" \t\r\n", true}, {u"\u00a0", false}, {u" a ", false}};
  for (auto& c : cases) EXPECT_EQ(make_text(c.chars)->is_blank(), c.blank) << tool::string::construct_from_wide(tool::wchars(c.chars)).c_str();
  EXPECT_TRUE(tool::handle<comment>(new comment(tool::wchars(u"x")))->is_blank());
}

TEST(Text, SplitNeedsAnInnerPositionUnlessForcedAndClampsPastTheEnd) {
  element_handle p(new element(44));
  tool::handle<text> t = make_text(u"abcd");
  p->append_child(node_handle(t.ptr()), nullptr);
  // Positions 0 and 4 are the two ends of "abcd", where one half would be empty, so without force
  // no node comes back.
  EXPECT_FALSE(t->split_at(nullptr, 0, false));
  EXPECT_FALSE(t->split_at(nullptr, 4, false));

  node_handle tail = t->split_at(nullptr, 9, true);
  ASSERT_TRUE(tail);
  EXPECT_EQ(t->length(), 4) << "a forced split past the end never grows the text";
  EXPECT_EQ(tail->get_text_slice().length, 0u);

  node_handle all = t->split_at(nullptr, 0, true);
  EXPECT_EQ(t->length(), 0);
  EXPECT_TRUE(all->get_text_slice() == tool::wchars(u"abcd"));
  // The children are now the emptied text, the node holding "abcd" and the empty tail of the first
  // split, in that order.
  EXPECT_EQ(p->child_count(), 3);
  EXPECT_EQ(p->child(1).ptr(), all.ptr()) << "the new node follows the split one";
}

TEST(Text, MergeTakesTheNextTextAndRefusesAnElement) {
  element_handle p(new element(44));
  tool::handle<text> a = make_text(u"ab");
  p->append_child(node_handle(a.ptr()), nullptr);
  p->append_child(node_handle(make_text(u"cd").ptr()), nullptr);
  EXPECT_EQ(a->merge_with_next_sibling(nullptr), 2);
  EXPECT_TRUE(a->get_text_slice() == tool::wchars(u"abcd"));
  EXPECT_EQ(p->child_count(), 1);

  p->append_child(node_handle(new element(44)), nullptr);
  try {
    a->merge_with_next_sibling(nullptr);
    FAIL();
  } catch (const std::logic_error& e) {
    // The expected message is the text of the failed condition itself, so rewording that check in
    // merge_with_next_sibling breaks this line.
    EXPECT_STREQ(e.what(), "nn && nn->is_text()");
  }
}

TEST(Text, PositionsStepOverCharactersAndLeaveAtTheEnds) {
  element_handle p(new element(44));
  tool::handle<text> t = make_text(u"ab");
  p->append_child(node_handle(t.ptr()), nullptr);

  bookmark b = t->make_start_position();
  char16_t passed = 0;
  t->next_position(b, passed);
  EXPECT_EQ(passed, u'a');
  EXPECT_TRUE(b.after);

  bookmark last = t->make_end_position();
  EXPECT_EQ(last.pos, 1);
  t->next_position(last, passed);
  EXPECT_EQ(last.target.ptr(), p.ptr()) << "from (length - 1, after) the walk lands after the node";
  EXPECT_EQ(last.pos, 0);
  EXPECT_TRUE(last.after);

  tool::handle<text> empty = make_text(u"");
  // Index 5 doesn't exist in an empty text. Clamping rewrites the bookmark in place to index 0
  // with the flag cleared, as well as returning the index.
  bookmark e{node_handle(empty.ptr()), 5, true};
  EXPECT_EQ(empty->clamp_position(e), 0);
  EXPECT_EQ(e.pos, 0);
  EXPECT_FALSE(e.after);
  EXPECT_EQ(empty->make_end_position().pos, empty->make_start_position().pos);
}

TEST(Text, StepPositionFlagKeepsSurrogatePairsWhole) {
  tool::handle<text> t = make_text(u"a\U0001F600b");
  // The emoji takes the units 1 and 2, and b is unit 3. After unit 1 is the middle of the pair, so
  // the step must go to the front of unit 3, not of unit 2.
  bookmark b{node_handle(t.ptr()), 1, true};
  t->step_position_flag(b);
  EXPECT_EQ(b.pos, 3);
  EXPECT_FALSE(b.after);
}

TEST(Text, CharacterMarksGrowWithTheTextAndAnswerZeroOutside) {
  tool::handle<text> t = make_text(u"abc");
  EXPECT_TRUE(t->set_char_mark(1, 7));
  EXPECT_FALSE(t->set_char_mark(1, 7)) << "the same mark again changes nothing";
  // Index 3 is one past the last character of "abc", so the mark is refused and the read below
  // gives 0.
  EXPECT_FALSE(t->set_char_mark(3, 7));
  EXPECT_EQ(t->get_char_mark(1), 7u);
  EXPECT_EQ(t->get_char_mark(-1), 0u);
  EXPECT_EQ(t->get_char_mark(3), 0u);
}

}  // namespace
}  // namespace html
