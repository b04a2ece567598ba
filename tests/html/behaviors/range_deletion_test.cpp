// Deleting a range in the rich-text editor as one undo step: each case's tree after the
// deletion, undo giving back the starting tree exactly and redo the deleted one, and the caret
// left; ranges refused; cutting at a common ancestor; bad input.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/range_edits.h"
#include "html/dom/text.h"
#include "richtext_page.h"
#include "tool/exception.h"
#include "winapi_testing.h"

namespace {

using html::bookmark;
using html::behavior::richtext_ctl;

using deletion_page = controls_test::richtext_page;

// A position as child indices from the root, then the position in that node.
struct place {
  // An empty path means the editing root itself, so {{}, 1} lies between the root's first and
  // second child.
  std::vector<int> path;
  int pos;
  // True puts the position behind the character or child at pos instead of before it. In "two",
  // {{1, 0}, 2, true} is therefore the end of the text, caret offset 3.
  bool after = false;
  bookmark in(const deletion_page& p) const { return p.in(path, pos, after); }
};

struct deletion_case {
  const char* name;
  const char* content;
  place start, end;
  // Matters where the ends lie in two elements that do not merge: false leaves the caret at the
  // end of the left one ("o" 1), true at the start of the right one ("wo" 0).
  bool prefer_right;
  const char* deleted;
  const char* caret;
};

// The ends of a cut are joined: "one" cut from 1 and "two" cut up to 1 give "o" + "wo" = "owo",
// with the caret at the seam, 1. Text after a nested list stays outside the list's item, and b
// elements with different attributes stay apart. An inline element emptied by the cut is dropped,
// while a paragraph emptied that way keeps an empty text for the caret.
const deletion_case deletion_cases[] = {
    {"the whole content leaves one empty line", "<p>one</p><p>two</p>", {{0, 0}, 0}, {{1, 0}, 2, true}, false,
     "div id=\"ed\"\n  text\n    \"\"\n", "\"\" 0"},
    {"across two paragraphs joins them", "<p>one</p><p>two</p><p>end</p>", {{0, 0}, 1}, {{1, 0}, 1}, false,
     "div id=\"ed\"\n  p\n    \"owo\"\n  p\n    \"end\"\n", "\"owo\" 1"},
    {"over a paragraph between", "<p>one</p><p>mid</p><p>two</p>", {{0, 0}, 2}, {{2, 0}, 2}, false,
     "div id=\"ed\"\n  p\n    \"ono\"\n", "\"ono\" 2"},
    {"into a paragraph with inline content", "<p>one</p><p>t<i>w</i>o</p>", {{0, 0}, 1}, {{1, 0}, 1}, false,
     "div id=\"ed\"\n  p\n    \"o\"\n    i\n      \"w\"\n    \"o\"\n", "\"o\" 1"},
    {"out of a block with inline content after the start", "<p>ab<i>q</i>cd</p><p>xy</p>", {{0, 0}, 1}, {{1, 0}, 1}, false,
     "div id=\"ed\"\n  p\n    \"ay\"\n", "\"ay\" 1"},
    {"from a nested item into the text after its list", "<ul><li>one<ul><li>inner</li></ul>tail</li></ul>", {{0, 0, 1, 0, 0}, 1},
     {{0, 0, 2}, 2}, false, "div id=\"ed\"\n  ul\n    li\n      \"one\"\n      ul\n        li\n          \"i\"\n      \"il\"\n",
     "\"i\" 1"},
    {"two b with equal attributes become one", "<p><b>one</b> <b>two</b></p>", {{0, 0, 0}, 1}, {{0, 2, 0}, 1}, false,
     "div id=\"ed\"\n  p\n    b\n      \"owo\"\n", "\"owo\" 1"},
    {"unequal b stay two, caret at the first's end", "<p><b class=x>one</b> <b>two</b></p>", {{0, 0, 0}, 1}, {{0, 2, 0}, 1}, false,
     "div id=\"ed\"\n  p\n    b class=\"x\"\n      \"o\"\n    b\n      \"wo\"\n", "\"o\" 1"},
    {"unequal b, the right side preferred", "<p><b class=x>one</b> <b>two</b></p>", {{0, 0, 0}, 1}, {{0, 2, 0}, 1}, true,
     "div id=\"ed\"\n  p\n    b class=\"x\"\n      \"o\"\n    b\n      \"wo\"\n", "\"wo\" 0"},
    {"inside one text", "<p>abcdef</p>", {{0, 0}, 1}, {{0, 0}, 4}, false, "div id=\"ed\"\n  p\n    \"aef\"\n", "\"aef\" 1"},
    {"the only text of a block is emptied", "<p>one</p><p>x</p>", {{1, 0}, 0}, {{1, 0}, 1}, false,
     "div id=\"ed\"\n  p\n    \"one\"\n  p\n    \"\"\n", "\"\" 0"},
    {"an inline element left empty goes", "<p>a<b>x</b>c</p>", {{0, 1, 0}, 0}, {{0, 1, 0}, 1}, false,
     "div id=\"ed\"\n  p\n    \"ac\"\n", "\"ac\" 1"},
    {"children of the root", "<p>a</p><p>b</p><p>c</p>", {{}, 1}, {{}, 2}, false,
     "div id=\"ed\"\n  p\n    \"a\"\n  p\n    \"c\"\n", "\"c\" 0"},
};

TEST(RangeDeletion, CasesUndoAndRedo) {
  for (const deletion_case& c : deletion_cases) {
    deletion_page p(c.content);
    const std::string before = p.dump();
    bookmark caret = p.editor->run_delete_range(p.v(), c.start.in(p), c.end.in(p), c.prefer_right);
    EXPECT_EQ(p.dump(), c.deleted) << c.name;
    EXPECT_EQ(controls_test::position_text(caret), c.caret) << c.name;
    EXPECT_EQ(controls_test::position_text(p.editor->get_caret()), c.caret) << c.name << ": selected";
    // With exactly one entry, a single undo has to bring the whole tree back, however many nodes
    // the deletion cut, joined or removed.
    ASSERT_EQ(p.editor->history.undo_stack.length(), 1u) << c.name;
    p.expect_undo_redo(before, c.deleted, c.name);
  }
}

TEST(RangeDeletion, TheEmptyLineSplitsAndJoinsBack) {
  deletion_page p("<p>one</p>");
  p.editor->run_delete_range(p.v(), place{{0, 0}, 0}.in(p), place{{0, 0}, 2, true}.in(p), false);
  const std::string emptied = p.dump();
  ASSERT_EQ(emptied, "div id=\"ed\"\n  text\n    \"\"\n");
  // The node at {0} is the generated text element, split at 0. It stays in front without a child
  // and the empty text moves into a new p, so undo has to join two elements of different kinds.
  ASSERT_TRUE(p.editor->history.run_edit_action(p.v(), u"split paragraph", [&](html::behavior::action* a) {
    return html::behavior::split_node::exec(p.v(), a, p.node_at({0}), 0, true) != nullptr;
  }));
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  text\n  p\n    \"\"\n") << "a generated line splits into a paragraph";
  p.editor->history.undo(p.v());
  EXPECT_EQ(p.dump(), emptied) << "and the two join back";
}

TEST(RangeDeletion, RangesThatDeleteNothing) {
  {
    deletion_page p("<p>one</p>");
    bookmark at = place{{0, 0}, 1}.in(p);
    EXPECT_TRUE(p.editor->run_delete_range(p.v(), at, at, false).same_as(at)) << "a collapsed range is its start";
    EXPECT_FALSE(p.editor->history.can_undo()) << "and records nothing";
  }
  {
    deletion_page p("<table><tr><td>a</td><td>b</td></tr></table>");
    const std::string before = p.dump();
    winapi_testing::clear_beeps();
    // The paths run through table, tbody, row, cell and text; the tbody is added on parsing. They
    // differ in the fourth index, the cell, and a refused range comes back as an invalid bookmark.
    EXPECT_FALSE(p.editor->run_delete_range(p.v(), place{{0, 0, 0, 0, 0}, 0}.in(p), place{{0, 0, 0, 1, 0}, 1}.in(p), false).is_valid());
    EXPECT_EQ(winapi_testing::beep_count(MB_ICONWARNING), 1) << "two cells are refused with a beep";
    EXPECT_EQ(p.dump(), before);
    EXPECT_FALSE(p.editor->history.can_undo());
  }
  {
    deletion_page p("<p>one</p>");
    // This text was never put into the page, so its bookmark has a node and an offset but shares
    // no root with the other end.
    bookmark detached{html::node_handle(new html::text(u"loose")), 1, false};
    EXPECT_FALSE(p.editor->run_delete_range(p.v(), detached, place{{0, 0}, 2}.in(p), false).is_valid()) << "a detached end";
    EXPECT_EQ(p.dump(), "div id=\"ed\"\n  p\n    \"one\"\n");
  }
}

TEST(RangeDeletion, CuttingAtTheCommonAncestorOfTwoCellsThrows) {
  deletion_page p("<table><tr><td>a</td><td>b</td></tr></table>");
  // Calls the cutting step directly with an action of its own, past the refusal that
  // run_delete_range gives for the same two cells.
  html::behavior::range_action a(*p.editor, u"delete range");
  bookmark start = place{{0, 0, 0, 0, 0}, 0}.in(p), end = place{{0, 0, 0, 1, 0}, 1}.in(p);
  try {
    html::behavior::split_range_at_common_ancestor(p.v(), *p.editor, &a, start, end, true);
    ADD_FAILURE() << "no throw";
  } catch (const tool::exception& e) {
    EXPECT_STREQ(e.what(), "(root_s == root_e) && root_e");
  }
  // The check has to come before the first split: an atom recorded here would mean that the tree
  // was already half cut when the exception left.
  EXPECT_FALSE(a.atoms) << "nothing cut first";
}

TEST(RangeDeletion, AMegabyteParagraphAndTheRoot) {
  deletion_page p("<p>x</p>");
  std::u16string big(1 << 20, u'a');
  html::text* t = static_cast<html::text*>(p.node_at({0, 0}));
  // Set straight on the node, outside the history, so the undo below returns to the megabyte and
  // not to "x".
  t->set_text(tool::ustring(tool::wchars(big.data(), big.size())), p.v());
  p.settle();
  // Deletes from 10 to 1048566 of 1048576 characters, which leaves 10 at each side, 20 in all.
  bookmark caret = p.editor->run_delete_range(p.v(), place{{0, 0}, 10}.in(p), place{{0, 0}, (1 << 20) - 10}.in(p), false);
  EXPECT_EQ(t->length(), 20);
  EXPECT_EQ(caret.caret_offset(), 10);
  p.editor->history.undo(p.v());
  EXPECT_EQ(t->length(), 1 << 20);

  deletion_page whole("<p>one</p>");
  // Both positions are on the root, before and after its single child, so the whole content goes
  // but the element that holds it must not.
  whole.editor->run_delete_range(whole.v(), place{{}, 0}.in(whole), place{{}, 1}.in(whole), false);
  EXPECT_EQ(whole.root()->parent(), whole.at(u"ed")->parent()) << "the root stays";
  EXPECT_EQ(whole.dump(), "div id=\"ed\"\n  text\n    \"\"\n");
}

}  // namespace
