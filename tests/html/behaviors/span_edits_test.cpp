// Span formatting in the rich-text editor: spans applied to and removed from ranges of one or
// several paragraphs and of table cells (each case's tree, undo giving back the starting tree
// and redo the formatted one, and the selection left), pending spans at a collapsed caret, an
// element pulled out, and bad ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/behaviors/span_edits.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "richtext_page.h"

namespace {

using html::bookmark;
using html::behavior::richtext_ctl;

// Adds to the shared page one helper that wraps an edit in the editor's history.
struct span_page : controls_test::richtext_page {
  using richtext_page::richtext_page;
  // The history hands the edit an action to record into, and the edit's own answer decides what
  // the tests see: a refused edit, such as a repeated pending span, comes back as false.
  bool run(const char16_t* name, tool::function_ref<bool(html::behavior::action*)> edit) {
    return editor->history.run_edit_action(v(), name, edit);
  }
};

uint32_t bold_tag() { return uint32_t(html::intern_tag_name("b", false)); }

// The paths are child indices counted from the editor's root, and the ints beside them are
// character offsets in the text reached: in "<p><b>abcdef</b></p>" the path {0, 0, 0} is the text
// inside the b. The caret and anchor strings give the text of the node and the offset in it after
// the edit.
struct span_case {
  const char* name;
  const char* content;
  std::vector<int> start_path;
  int start;
  std::vector<int> end_path;
  int end;
  bool apply;
  const char* formatted;
  const char* caret;
  const char* anchor;
};

// Formatting splits text nodes, so offsets are restated against the new pieces: 1 to 4 of "abcdef"
// leaves "a", "bcd" and "ef", and the selection becomes 0 to 3 of "bcd". In the last case the "x"
// has no b to lose, and the freed "y" stays a text node of its own beside it.
const span_case span_cases[] = {
    {"in one paragraph", "<p>abcdef</p>", {0, 0}, 1, {0, 0}, 4, true,
     "div id=\"ed\"\n  p\n    \"a\"\n    b\n      \"bcd\"\n    \"ef\"\n", "\"bcd\" 0", "\"bcd\" 3"},
    {"over three paragraphs", "<p>one</p><p>two</p><p>six</p>", {0, 0}, 1, {2, 0}, 2, true,
     "div id=\"ed\"\n  p\n    \"o\"\n    b\n      \"ne\"\n  p\n    b\n      \"two\"\n  p\n    b\n      \"si\"\n    \"x\"\n", "\"ne\" 0",
     "\"si\" 2"},
    {"off the middle of a b", "<p><b>abcdef</b></p>", {0, 0, 0}, 2, {0, 0, 0}, 4, false,
     "div id=\"ed\"\n  p\n    b\n      \"ab\"\n    \"cd\"\n    b\n      \"ef\"\n", "\"cd\" 0", "\"cd\" 2"},
    {"off two paragraphs", "<p><b>one</b></p><p><b>two</b></p>", {0, 0, 0}, 1, {1, 0, 0}, 2, false,
     "div id=\"ed\"\n  p\n    b\n      \"o\"\n    \"ne\"\n  p\n    \"tw\"\n    b\n      \"o\"\n", "\"ne\" 0", "\"tw\" 2"},
    {"off a b the range starts before", "<p>x<b>yz</b>w</p>", {0, 0}, 0, {0, 1, 0}, 1, false,
     "div id=\"ed\"\n  p\n    \"x\"\n    \"y\"\n    b\n      \"z\"\n    \"w\"\n", "\"x\" 0", "\"y\" 1"},
};

TEST(SpanEdits, RangesUndoAndRedo) {
  for (const span_case& c : span_cases) {
    span_page p(c.content);
    const std::string before = p.dump();
    // The end is passed first and the start second. After the edit the expected caret is at the
    // start of the formatted range and the anchor at its end, as "bcd" 0 and "bcd" 3 in the first
    // case.
    p.editor->select(p.v(), p.in(c.end_path, c.end), p.in(c.start_path, c.start));
    const uint32_t tags[] = {bold_tag(), uint32_t(html::intern_tag_name("strong", false))};
    html::attribute_list none;
    // A failure here ends the whole test, so the cases after it do not run.
    ASSERT_TRUE(p.run(c.apply ? u"apply span" : u"remove spans", [&](html::behavior::action* a) {
      return c.apply ? p.editor->apply_span(p.v(), a, bold_tag(), none) : p.editor->remove_spans(p.v(), a, tool::slice<uint32_t>(tags, 2), none);
    })) << c.name;
    EXPECT_EQ(p.dump(), c.formatted) << c.name;
    EXPECT_EQ(controls_test::position_text(p.editor->get_caret()), c.caret) << c.name;
    EXPECT_EQ(controls_test::position_text(p.editor->get_anchor()), c.anchor) << c.name;
    p.expect_undo_redo(before, c.formatted, c.name);
  }
}

TEST(SpanEdits, EachSelectedCellWhole) {
  span_page p("<table><tr><td id=c1>ab</td><td id=c2>cd</td></tr></table>");
  // The paths go through a tbody that the markup does not spell out: table, tbody, tr, td, text.
  // Both ends lie at offset 1, in the middle of the cells' texts.
  p.editor->select(p.v(), p.in({0, 0, 0, 1, 0}, 1), p.in({0, 0, 0, 0, 0}, 1));
  // With the cells listed as selected, "ab" and "cd" are wrapped whole, although the selection's
  // ends would cut each text in two.
  p.editor->get_selection_ctx()->selected = {html::element_handle(p.at(u"c1")), html::element_handle(p.at(u"c2"))};
  html::attribute_list attrs;
  attrs.set(html::attribute_id_of_cstr("class"), tool::ustring(u"k"));
  ASSERT_TRUE(p.run(u"apply span", [&](html::behavior::action* a) { return p.editor->apply_span(p.v(), a, bold_tag(), attrs); }));
  EXPECT_EQ(p.dump(),
            "div id=\"ed\"\n  table\n    tbody\n      tr\n        td id=\"c1\"\n          b class=\"k\"\n            \"ab\"\n"
            "        td id=\"c2\"\n          b class=\"k\"\n            \"cd\"\n");
}

TEST(SpanEdits, PendingSpansAtACollapsedCaret) {
  span_page p("<p>one</p>");
  richtext_ctl& ed = *p.editor;
  // An empty second bookmark leaves a collapsed caret, so the edits below have no text to wrap and
  // change the pending spans instead.
  ed.select(p.v(), p.in({0, 0}, 1), {});
  html::attribute_list none;
  const uint32_t b_only[] = {bold_tag()};
  auto apply = [&] { return p.run(u"apply span", [&](html::behavior::action* a) { return ed.apply_span(p.v(), a, bold_tag(), none); }); };
  auto remove = [&] { return p.run(u"remove spans", [&](html::behavior::action* a) { return ed.remove_spans(p.v(), a, tool::slice<uint32_t>(b_only, 1), none); }); };
  EXPECT_TRUE(apply());
  EXPECT_EQ(ed.pending.pending_add.length(), 1u);
  EXPECT_FALSE(apply()) << "pending already";
  // Add and remove cancel each other before anything new is recorded: this remove only takes back
  // the pending b, and it takes the next one to record a removal.
  EXPECT_TRUE(remove()) << "toggled off again";
  EXPECT_TRUE(ed.pending.is_empty()) << "the pending b is cancelled, no removal recorded";
  EXPECT_TRUE(remove());
  ASSERT_EQ(ed.pending.pending_remove.length(), 1u) << "a removal of b for the next text";
  EXPECT_FALSE(remove()) << "that removal is pending already";
  EXPECT_TRUE(apply());
  EXPECT_TRUE(ed.pending.is_empty()) << "applying b cancels the pending removal";
  // Leaves an addition pending, so that the selection change below has something to drop.
  EXPECT_TRUE(apply());
  ed.select(p.v(), p.in({0, 0}, 2), {});
  EXPECT_TRUE(ed.pending.is_empty()) << "a selection change drops them";
  EXPECT_FALSE(ed.history.can_undo()) << "and none of it is an undo step";
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  p\n    \"one\"\n");
}

TEST(SpanEdits, PullingAnElementOut) {
  span_page p("<blockquote><p>a</p><p>b</p></blockquote>");
  const std::string before = p.dump();
  // Called without run, since pull_element makes its own undo step, whose name is built from the
  // tag pulled out.
  EXPECT_TRUE(p.editor->pull_element(p.v(), static_cast<html::element*>(p.root()->child(0).ptr())));
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  p\n    \"a\"\n  p\n    \"b\"\n");
  // Must hold before the lines below index the first step.
  ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
  EXPECT_EQ(test_support::ascii(p.editor->history.undo_stack[0]->name), "pull <blockquote> element");
  EXPECT_EQ(html::behavior::change_reason_of(*p.editor->history.undo_stack[0]), 7);
  p.editor->history.undo(p.v());
  EXPECT_EQ(p.dump(), before);
}

TEST(SpanEdits, LongAndEmptyRanges) {
  span_page p("<p>x</p>");
  std::u16string long_text(20001, u'w');
  static_cast<html::text*>(p.node_at({0, 0}))->set_text(tool::ustring(tool::wchars(long_text.data(), long_text.size())), p.v());
  p.settle();
  html::attribute_list none;
  // Taken after set_text and settle, because offset 20001 exists only in the new text.
  bookmark s = p.in({0, 0}, 0), e = p.in({0, 0}, 20001);
  ASSERT_TRUE(p.run(u"apply span", [&](html::behavior::action* a) {
    return html::behavior::apply_span_to_range(p.v(), *p.editor, a, s, e, bold_tag(), none);
  }));
  // The first 26 characters reach just past the b's line, enough to show that the b is the
  // paragraph's first child without spelling out the long text.
  EXPECT_EQ(p.dump().substr(0, 26), "div id=\"ed\"\n  p\n    b\n    ");

  span_page q("<p>abc</p>");
  const std::string before = q.dump();
  bookmark at = q.in({0, 0}, 1), same = q.in({0, 0}, 1);
  // The answer is deliberately not checked; what counts is that no b appears and that undoing
  // leads back to the start.
  q.run(u"apply span", [&](html::behavior::action* a) { return html::behavior::apply_span_to_range(q.v(), *q.editor, a, at, same, bold_tag(), none); });
  EXPECT_EQ(q.dump().find(" b\n"), std::string::npos) << "an empty range wraps nothing";
  // Runs until undo answers false, so it works whether or not the empty range left a step.
  while (q.editor->history.undo(q.v())) {
  }
  EXPECT_EQ(q.dump(), before);

  // The loose text was never put in the page, so this range has one end outside the tree and one
  // inside it.
  bookmark detached{html::node_handle(new html::text(u"loose")), 1, false}, inside = q.in({0, 0}, 2);
  EXPECT_FALSE(q.run(u"apply span", [&](html::behavior::action* a) {
    return html::behavior::apply_span_to_range(q.v(), *q.editor, a, detached, inside, bold_tag(), none);
  })) << "a detached end fails its check";
  // The refused edit must also leave the tree as it was.
  EXPECT_EQ(q.dump(), before);
}

}  // namespace
