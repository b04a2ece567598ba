// Typed and pasted text in the rich-text editor: each case's tree, undo giving back the
// starting tree and redo the edited one, and the change reason by code points; typing at the
// end of a run merged into one undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_loggers.h"
#include "marked_markup.h"
#include "richtext_page.h"

namespace {

using html::behavior::change_reason_of;

// A row is one call of run_input_text on a fresh page. Paths are child indexes counted from the
// editor's root, and an empty path is the root itself: {0, 0} in "<p>abcd</p>" is the paragraph's
// text, and position 2 lies between b and c. A caret has equal ends; the range row gives 3 and
// then 1, so the ends may come in reverse.
struct input_case {
  const char* name;
  const char* content;
  const char16_t* text;
  std::vector<int> start_path;
  int start;
  std::vector<int> end_path;
  int end;
  const char* edited;
  // Follows the code points of the text passed in, not what reaches the tree: "c\n" is 1 although
  // its line feed is dropped, while a surrogate pair, two UTF-16 units, is 0.
  int reason;
  // Applies to both ends, and tells apart two carets with the same path and position: {0, 0}, 0 in
  // "<section><p>ab</p></section>" puts the new paragraph before the old one when false and after
  // it when true.
  bool after = false;
};

// Paths count elements the parser adds: the empty cell is {0, 0, 0, 0} for table, tbody, tr and
// td, though its markup has no tbody. The dumps indent two blanks a level and write line feeds and
// surrogate halves as escapes.
const input_case input_cases[] = {
    {"two lines split a paragraph into two of its tag", "<p class=k>abcd</p>", u"x\ny", {0, 0}, 2, {0, 0}, 2,
     "div id=\"ed\"\n  p class=\"k\"\n    \"abx\"\n  p class=\"k\"\n    \"ycd\"\n", 1},
    {"CR LF counts as one line end", "<p>abcd</p>", u"x\r\ny", {0, 0}, 2, {0, 0}, 2,
     "div id=\"ed\"\n  p\n    \"abx\"\n  p\n    \"ycd\"\n", 1},
    {"text straight in the root is wrapped into a p first", "abc", u"x\ny", {0}, 3, {0}, 3,
     "div id=\"ed\"\n  p\n    \"abcx\"\n  p\n    \"y\"\n", 1},
    {"the end of a pre keeps line feeds", "<pre>ab</pre>", u"x\ny", {0, 0}, 2, {0, 0}, 2,
     "div id=\"ed\"\n  pre\n    \"abx\\u000ay\"\n", 1},
    {"a trailing line feed is dropped", "<p>ab</p>", u"c\n", {0, 0}, 2, {0, 0}, 2,
     "div id=\"ed\"\n  p\n    \"abc\"\n", 1},
    {"a surrogate pair is one character", "<p>ab</p>", u"\U0001F600", {0, 0}, 1, {0, 0}, 1,
     "div id=\"ed\"\n  p\n    \"a\\ud83d\\ude00b\"\n", 0},
    {"a range, ends in either order, is replaced", "<p>abcd</p>", u"X", {0, 0}, 3, {0, 0}, 1,
     "div id=\"ed\"\n  p\n    \"aXd\"\n", 0},
    {"before a block in a block container, a new text in front of it", "<p>ab</p><hr>", u"x", {1}, 0, {1}, 0,
     "div id=\"ed\"\n  p\n    \"ab\"\n  \"x\"\n  hr\n", 0},
    {"before a block, the text before it continues", "ab<hr>", u"x", {1}, 0, {1}, 0,
     "div id=\"ed\"\n  \"abx\"\n  hr\n", 0},
    {"after a block, the text after it begins", "<hr>cd", u"x", {0}, 0, {0}, 0,
     "div id=\"ed\"\n  hr\n  \"xcd\"\n", 0, true},
    {"at the start of a block outside a container, a new paragraph before it", "<section><p>ab</p></section>", u"x",
     {0, 0}, 0, {0, 0}, 0, "div id=\"ed\"\n  section\n    p\n      \"x\"\n    p\n      \"ab\"\n", 0},
    {"after a block's last child, a new paragraph after it", "<section><p>ab</p></section>", u"x", {0, 0}, 0, {0, 0}, 0,
     "div id=\"ed\"\n  section\n    p\n      \"ab\"\n    p\n      \"x\"\n", 0, true},
    {"at the start of a list item, a new item before it", "<ul><li>ab</li></ul>", u"x", {0, 0}, 0, {0, 0}, 0,
     "div id=\"ed\"\n  ul\n    li\n      \"x\"\n    li\n      \"ab\"\n", 0},
    {"between a block's children, a text before the block", "<p>z</p><section><p>a</p><p>b</p></section>", u"x", {1}, 1,
     {1}, 1, "div id=\"ed\"\n  p\n    \"z\"\n  \"x\"\n  section\n    p\n      \"a\"\n    p\n      \"b\"\n", 0},
    {"a caret on the root stays inside it", "<p>ab</p>", u"x", {}, 0, {}, 0, "div id=\"ed\"\n  p\n    \"abx\"\n", 0},
    {"a caret after the root's last child stays inside it", "ab", u"x", {}, 0, {}, 0, "div id=\"ed\"\n  \"abx\"\n", 0, true},
    {"an emptied paragraph takes the text itself", "<p>ab</p><p></p>", u"x", {1}, 0, {1}, 0,
     "div id=\"ed\"\n  p\n    \"ab\"\n  p\n    \"x\"\n", 0},
    {"after its last child too", "<p></p><p>ab</p>", u"x", {0}, 0, {0}, 0, "div id=\"ed\"\n  p\n    \"x\"\n  p\n    \"ab\"\n", 0, true},
    {"an emptied list item likewise", "<ul><li>a</li><li></li></ul>", u"x", {0, 1}, 0, {0, 1}, 0,
     "div id=\"ed\"\n  ul\n    li\n      \"a\"\n    li\n      \"x\"\n", 0},
    {"an emptied cell likewise", "<table><tr><td></td></tr></table>", u"x", {0, 0, 0, 0}, 0, {0, 0, 0, 0}, 0,
     "div id=\"ed\"\n  table\n    tbody\n      tr\n        td\n          \"x\"\n", 0},
    {"a paragraph holding only a BR gets the text before it", "<p><br></p>", u"x", {0}, 0, {0}, 0, "div id=\"ed\"\n  p\n    \"x\"\n    br\n", 0, true},
};

TEST(TextInput, PastesAndTypingUndoAndRedo) {
  for (const input_case& c : input_cases) {
    SCOPED_TRACE(c.name);
    controls_test::richtext_page p(c.content);
    // Taken before the edit, since this is the tree that undo has to give back.
    const std::string before = p.dump();
    ASSERT_TRUE(p.editor->run_input_text(p.v(), p.in(c.start_path, c.start, c.after), p.in(c.end_path, c.end, c.after), c.text));
    EXPECT_EQ(p.dump(), c.edited);
    // Splitting, wrapping or deleting a range on the way still adds up to one step. The length is
    // asserted because the next line indexes the stack.
    ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
    EXPECT_EQ(change_reason_of(*p.editor->history.undo_stack[0]), c.reason);
    p.expect_undo_redo(before, c.edited, c.name);
  }
}

TEST(TextInput, TypingAtTheEndOfARunIsOneStep) {
  controls_test::richtext_page p("<p>x</p><p>yz</p>");
  std::string events;
  // Attached before the first key, so that the log covers all three changes.
  p.root()->attach_behavior(p.v(), new controls_test::code_logger(events, "ed", {2}));
  const std::string before = p.dump();
  // Reads the caret anew for each key, so a key lands after the one before it only if that edit
  // moved the caret on.
  auto type = [&](const char16_t* ch) {
    html::bookmark at = p.editor->get_caret();
    return p.editor->run_input_text(p.v(), at, at, ch);
  };
  p.editor->select(p.v(), p.in({0, 0}, 1), {});
  for (const char16_t* ch : {u"a", u"b", u"c"}) {
    ASSERT_TRUE(type(ch));
    p.settle();
  }
  // The first key opens the step and reports 0; the two that join it report 5. A key that opened a
  // new step would show here as well as in the stack's length.
  EXPECT_EQ(events, "ed:2(0) ed:2(5) ed:2(5)");
  EXPECT_EQ(p.editor->history.undo_stack.length(), 1u);
  const std::string typed = p.dump();
  EXPECT_EQ(typed, "div id=\"ed\"\n  p\n    \"xabc\"\n  p\n    \"yz\"\n");
  // The check has to end on the redone tree with its step in place: the counts below go on from
  // one, and the last dump still holds "xabc".
  p.expect_undo_redo(before, typed, "merged typing");

  // At the end of another text, with a span pending, or in the middle of a word, a new step
  // begins.
  p.editor->select(p.v(), p.in({1, 0}, 2), {});
  ASSERT_TRUE(type(u"1"));
  EXPECT_EQ(p.editor->history.undo_stack.length(), 2u);
  // The pending b makes the 2 a text of its own inside a new b element, so it cannot extend the
  // run that ends in 1.
  ASSERT_TRUE(p.editor->add_pending_span(p.v(), uint32_t(html::intern_tag_name("b", false))));
  ASSERT_TRUE(type(u"2"));
  EXPECT_EQ(p.editor->history.undo_stack.length(), 3u);
  // The path still names the text "yz1", as the b came in behind it as a sibling. Position 1 lies
  // between y and z.
  p.editor->select(p.v(), p.in({1, 0}, 1), {});
  ASSERT_TRUE(type(u"m"));
  EXPECT_EQ(p.editor->history.undo_stack.length(), 4u);
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  p\n    \"xabc\"\n  p\n    \"ymz1\"\n    b\n      \"2\"\n");
}

// Typing that joined the saved step would change the content while it reads as saved, and
// typing that joined a step with steps to redo after it would leave them a tree they no
// longer fit.
TEST(TextInput, TypingJoinsNeitherTheSavedStepNorOneBeforeRedo) {
  controls_test::richtext_page p("<p>x</p>");
  auto& history = p.editor->history;
  // Takes the position from the text node and not from the caret, so the test does not depend on
  // where undo and redo leave the caret.
  auto type_at_end = [&](const char16_t* ch) {
    html::bookmark at = p.node_at({0, 0})->make_end_position();
    return p.editor->run_input_text(p.v(), at, at, ch);
  };
  ASSERT_TRUE(type_at_end(u"a"));
  // Marks the state after "a" as saved. The b typed next would otherwise join that step, as in the
  // test above, and one undo would then skip past the saved content.
  history.mark_saved(p.v());
  ASSERT_TRUE(type_at_end(u"b"));
  EXPECT_TRUE(p.editor->is_modified());
  EXPECT_EQ(history.undo_stack.length(), 2u);
  ASSERT_TRUE(history.undo(p.v()));
  EXPECT_FALSE(p.editor->is_modified());
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  p\n    \"xa\"\n");

  // Undoing and redoing a leaves its step as the last one done, with b's still waiting to be
  // redone.
  ASSERT_TRUE(history.undo(p.v()));
  ASSERT_TRUE(history.redo(p.v()));
  ASSERT_TRUE(history.can_redo());
  ASSERT_TRUE(type_at_end(u"c"));
  // The c makes a step of its own and drops b's from the redo side. The two steps left are a's and
  // c's, so the undo below takes back c alone and gives "xa".
  EXPECT_FALSE(history.can_redo());
  EXPECT_EQ(history.undo_stack.length(), 2u);
  ASSERT_TRUE(history.undo(p.v()));
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  p\n    \"xa\"\n");
}

TEST(TextInput, PositionsOutsideTheRootAreRefused) {
  // The third argument supplies a paragraph outside the editor, whose text gives a real position
  // that is not under the root.
  controls_test::richtext_page p("<p>ab</p>", "", "<p id=out>zz</p>");
  const std::string before = p.dump();
  html::bookmark outside{html::node_handle(p.at(u"out")->child(0).ptr()), 1, false};
  // The end position is a good one in both calls, so a bad start, empty or outside, is enough to
  // have the whole call refused with no step recorded.
  for (const html::bookmark& b : {html::bookmark(), outside})
    EXPECT_FALSE(p.editor->run_input_text(p.v(), b, p.in({0, 0}, 1), u"q"));
  EXPECT_EQ(p.dump(), before);
  EXPECT_FALSE(p.editor->history.can_undo());
}

}  // namespace

namespace {

// One position serves as both ends, so these rows break at a caret and delete nothing. The step's
// name and reason are the same for the whole table and are checked in the test.
struct break_case {
  const char* name;
  const char* content;
  std::vector<int> path;
  int pos;
  const char* edited;
};

// A quoted empty text in a dump is a text node with nothing in it, the place where typing goes on.
// In the cell row the break makes no second block: the new p holds "a" and "b" as two texts. In
// the nested list row the new item gets an empty text element ahead of the inner ul.
const break_case break_cases[] = {
    {"the middle of a p splits it", "<p class=k>abcd</p>", {0, 0}, 2,
     "div id=\"ed\"\n  p class=\"k\"\n    \"ab\"\n  p class=\"k\"\n    \"cd\"\n"},
    {"the end of an li adds an empty li", "<ul><li>ab</li></ul>", {0, 0, 0}, 2,
     "div id=\"ed\"\n  ul\n    li\n      \"ab\"\n    li\n      \"\"\n"},
    {"an empty li is lifted out of its list", "<ul><li>ab</li><li><br></li></ul>", {0, 1, 0}, 0,
     "div id=\"ed\"\n  ul\n    li\n      \"ab\"\n  p\n    br\n"},
    {"the end of a dt adds a dd", "<dl><dt>ab</dt></dl>", {0, 0, 0}, 2,
     "div id=\"ed\"\n  dl\n    dt\n      \"ab\"\n    dd\n      \"\"\n"},
    {"the end of a dd adds a dt", "<dl><dd>ab</dd></dl>", {0, 0, 0}, 2,
     "div id=\"ed\"\n  dl\n    dd\n      \"ab\"\n    dt\n      \"\"\n"},
    {"the end of an h1 adds a p", "<h1>ab</h1>", {0, 0}, 2, "div id=\"ed\"\n  h1\n    \"ab\"\n  p\n    \"\"\n"},
    {"text straight in a cell is wrapped into a p", "<table><tr><td>ab</td></tr></table>", {0, 0, 0, 0, 0}, 1,
     "div id=\"ed\"\n  table\n    tbody\n      tr\n        td\n          p\n            \"a\"\n            \"b\"\n"},
    {"the end of a pre gets a line feed", "<pre>ab</pre>", {0, 0}, 2, "div id=\"ed\"\n  pre\n    \"ab\\u000a\"\n"},
    {"an item split before its nested list opens a line of text there", "<ul><li>ab<ul><li>c</li></ul></li></ul>", {0, 0, 0}, 2,
     "div id=\"ed\"\n  ul\n    li\n      \"ab\"\n    li\n      text\n      ul\n        li\n          \"c\"\n"},
};

TEST(TextInput, EnterUndoAndRedo) {
  for (const break_case& c : break_cases) {
    SCOPED_TRACE(c.name);
    controls_test::richtext_page p(c.content);
    const std::string before = p.dump();
    html::bookmark at = p.in(c.path, c.pos);
    ASSERT_TRUE(p.editor->insert_break_at(p.v(), at, at));
    EXPECT_EQ(p.dump(), c.edited);
    ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
    EXPECT_EQ(test_support::ascii(p.editor->history.undo_stack[0]->name), "insert break");
    // The same reason holds whether the break split a block, added one, lifted an item out of its
    // list or put a line feed into a pre.
    EXPECT_EQ(change_reason_of(*p.editor->history.undo_stack[0]), 7);
    p.expect_undo_redo(before, c.edited, c.name);
  }
}

}  // namespace

namespace {

TEST(TextInput, ASelectionIsDeletedBeforeAComposition) {
  controls_test::richtext_page p("<p>abcd</p>");
  const std::string before = p.dump();
  p.editor->select(p.v(), p.in({0, 0}, 2), {});
  // A collapsed selection has nothing to delete: the call answers false and must not leave an
  // empty step in the history.
  EXPECT_FALSE(p.editor->delete_selection_for_composition(p.v())) << "collapsed";
  EXPECT_FALSE(p.editor->history.can_undo());

  // The ends are given in reverse, 3 and then 1, and the same "bc" between them goes.
  p.editor->select(p.v(), p.in({0, 0}, 3), p.in({0, 0}, 1));
  ASSERT_TRUE(p.editor->delete_selection_for_composition(p.v()));
  const std::string edited = "div id=\"ed\"\n  p\n    \"ad\"\n";
  EXPECT_EQ(p.dump(), edited);
  // Both ends of the selection come to rest at 1, between a and d, where the deleted text was.
  EXPECT_EQ(controls_test::position_text(p.editor->get_caret()), "\"ad\" 1");
  EXPECT_TRUE(p.editor->get_anchor().same_as(p.editor->get_caret()));
  ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
  EXPECT_EQ(test_support::ascii(p.editor->history.undo_stack[0]->name), "delete range");
  p.expect_undo_redo(before, edited, "deletion before a composition");
}

}  // namespace

namespace {

// Enter and then typing: the inline formatting at the caret and the spans pending there carry
// into the new block, as the next text's pending spans.
TEST(TextInput, EnterCarriesTheFormattingAtTheCaret) {
  // The bar in the markup is the caret, both in the starting content and in the expected result.
  struct carry_case {
    const char* name;
    const char* content;
    const char* pending;  // "+b", "-b" or nothing
    // Null presses Enter with the pending change still unused, which tests that pending spans
    // themselves move on to the new block.
    const char16_t* typed_first;
    const char* edited;
  };
  const carry_case cases[] = {
      {"bold typing", "<p>x|</p>", "+b", u"a", "<p>x<b>a</b></p><p><b>y|</b></p>"},
      {"a span pending alone", "<p>x|</p>", "+b", nullptr, "<p>x</p><p><b>y|</b></p>"},
      {"inside an i", "<p><i>x|</i></p>", "", nullptr, "<p><i>x</i></p><p><i>y|</i></p>"},
      {"a b pending removal stays off", "<p><b>x|</b></p>", "-b", nullptr, "<p><b>x</b></p><p>y|</p>"},
      {"a link does not carry", "<p><a href=u>x|</a></p>", "", nullptr, "<p><a href=\"u\">x</a></p><p>y|</p>"},
      {"a split keeps its own copy", "<p><b>x|z</b></p>", "", nullptr, "<p><b>x</b></p><p><b>y|z</b></p>"},
      {"a list item", "<ul><li><b>x|</b></li></ul>", "", nullptr, "<ul><li><b>x</b></li><li><b>y|</b></li></ul>"},
  };
  const uint32_t b = uint32_t(html::intern_tag_name("b", false));
  for (const carry_case& c : cases) {
    SCOPED_TRACE(c.name);
    controls_test::marked_page p(c.content);
    // Pending changes come before the typing and the break because they act on the next text put
    // in. An empty string has a zero first character, so neither branch runs.
    if (c.pending[0] == '+') ASSERT_TRUE(p.editor->add_pending_span(p.v(), b));
    if (c.pending[0] == '-') ASSERT_TRUE(p.editor->remove_pending_spans(p.v(), tool::slice<uint32_t>(&b, 1)));
    if (c.typed_first) ASSERT_TRUE(p.editor->insert_text_at(p.v(), c.typed_first, {}));
    // Read after the optional typing, which has moved the caret past the new text.
    html::bookmark at = p.editor->get_caret();
    ASSERT_TRUE(p.editor->insert_break_at(p.v(), at, at));
    // Pending spans leave no trace in the tree until a text takes them, so the y is what makes the
    // carried formatting visible. It goes in with no position given and lands at the caret, which
    // the break has moved into the new block.
    ASSERT_TRUE(p.editor->insert_text_at(p.v(), u"y", {}));
    p.settle();
    EXPECT_EQ(p.marked(), c.edited);
  }
}

}  // namespace
