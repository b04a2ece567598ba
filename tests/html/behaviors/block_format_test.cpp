// Block tags and containers in the rich-text editor: "morph blocks", "apply block", "wrap
// block" and "reset block" as tables of trees, each one undo step undone and redone; the
// answer without applying; nesting pruned; refusals.
#include <gtest/gtest.h>

#include <vector>

#include "block_steps.h"
#include "html/behaviors/block_edges.h"
#include "html/markup/tags.h"

namespace {

using controls_test::block_step_case;
using controls_test::richtext_page;
using html::bookmark;

// Drives the editor's block tag changes over small documents and compares the dumped tree with an
// expected one. Each table row gets a fresh page from run_block_cases, so no row sees another's
// edits or undo history. The lambdas fix the tag, h1 for morphing and blockquote for wrapping and
// resetting, and pass on the row's two ends. The last two tests do without tables: one places a
// caret before the step and looks at where it stands afterwards, the other calls the list filter
// drop_nested directly.
uint32_t tag_named(const char* name) { return uint32_t(html::intern_tag_name(name, false)); }

// Paths count text nodes as children: {{0, 0}, 1} is offset 1 in the text of the first block,
// while {{0}, 1} in "ab<b>c</b>" is offset 1 in text lying straight in the root. In that row the
// caret touches "ab" alone, yet the b beside it moves into the same h1, because the whole inline
// run is taken. With "ab<p>cd</p>" the run ends at the p, which keeps its tag.
const block_step_case morph_cases[] = {
    {"a paragraph takes the tag and keeps its attributes", "<p class=k>ab</p>", {{0, 0}, 1}, {{0, 0}, 1},
     "div id=\"ed\"\n  h1 class=\"k\"\n    \"ab\"\n", "morph blocks"},
    {"two of three paragraphs", "<p>a</p><p>b</p><p>c</p>", {{0, 0}, 0}, {{1, 0}, 1},
     "div id=\"ed\"\n  h1\n    \"a\"\n  h1\n    \"b\"\n  p\n    \"c\"\n", "morph blocks"},
    {"a block with the tag is left as it is", "<h1>a</h1><p>b</p>", {{0, 0}, 0}, {{1, 0}, 1},
     "div id=\"ed\"\n  h1\n    \"a\"\n  h1\n    \"b\"\n", "morph blocks"},
    {"content straight in the root goes into one new element", "ab<b>c</b>", {{0}, 1}, {{0}, 1},
     "div id=\"ed\"\n  h1\n    \"ab\"\n    b\n      \"c\"\n", "morph blocks"},
    {"a loose run beside a block goes into a new element", "ab<p>cd</p>", {{0}, 1}, {{0}, 1},
     "div id=\"ed\"\n  h1\n    \"ab\"\n  p\n    \"cd\"\n", "morph blocks"},
    {"nothing to change", "<h1>ab</h1>", {{0, 0}, 1}, {{0, 0}, 1}, "", ""},
};

TEST(BlockFormat, MorphBlocks) {
  controls_test::run_block_cases(morph_cases, [](richtext_page& p, bookmark s, bookmark e) {
    // Asking first changes nothing and makes no step.
    const std::string before = p.dump();
    const bool would = p.editor->morph_blocks(p.v(), s, e, tag_named("h1"), false);
    EXPECT_EQ(p.dump(), before);
    // This has to come before the applying call: the page is new, so a step found here could only
    // have come from the query.
    EXPECT_FALSE(p.editor->history.can_undo());
    const bool done = p.editor->morph_blocks(p.v(), s, e, tag_named("h1"), true);
    // Holds for the row with nothing to change too, where both calls must answer false. The second
    // answer is then returned, so that run_block_cases can check it against the expected tree and
    // step name.
    EXPECT_EQ(would, done);
    return done;
  });
}

// The expected step name tells which way the edit was done. Paragraphs give "apply block", whether
// they are retagged, gathered in a new quote or moved into the quote before them. Bare root text
// gives "wrap block" and is cut at both ends: offsets 1 and 3 in "abcd" leave "a", a quote around
// "bc", and "d". In the table row the fifth index is the text in the cell, since the path also
// passes through a tbody that the markup doesn't spell out.
const block_step_case wrap_cases[] = {
    {"a paragraph after a quote moves into it", "<blockquote><p>a</p></blockquote><p>b</p>", {{1, 0}, 1}, {{1, 0}, 1},
     "div id=\"ed\"\n  blockquote\n    p\n      \"a\"\n    p\n      \"b\"\n", "apply block"},
    {"a single paragraph takes the tag", "<p>a</p>", {{0, 0}, 1}, {{0, 0}, 1}, "div id=\"ed\"\n  blockquote\n    \"a\"\n",
     "apply block"},
    {"two paragraphs end up in one quote", "<p>a</p><p>b</p><p>c</p>", {{0, 0}, 0}, {{1, 0}, 1},
     "div id=\"ed\"\n  blockquote\n    p\n      \"a\"\n    p\n      \"b\"\n  p\n    \"c\"\n", "apply block"},
    {"a range straight in the root is wrapped", "abcd", {{0}, 1}, {{0}, 3},
     "div id=\"ed\"\n  \"a\"\n  blockquote\n    \"bc\"\n  \"d\"\n", "wrap block"},
    {"ends in two cells are refused", "<table><tr><td>a</td><td>b</td></tr></table>", {{0, 0, 0, 0, 0}, 0},
     {{0, 0, 0, 1, 0}, 1}, "", ""},
};

TEST(BlockFormat, WrapBlock) {
  controls_test::run_block_cases(
      wrap_cases, [](richtext_page& p, bookmark s, bookmark e) { return p.editor->wrap_block(p.v(), s, e, tag_named("blockquote")); });
}

// What a quote holds decides its fate. Around paragraphs it vanishes and they move up a level,
// including the second one, which the caret at {0, 0, 0} doesn't touch. Holding bare text it
// becomes a p, so the text still has a block around it.
const block_step_case reset_cases[] = {
    {"the quote around paragraphs lets them out", "<blockquote><p>a</p><p>b</p></blockquote><p>c</p>", {{0, 0, 0}, 1}, {{0, 0, 0}, 1},
     "div id=\"ed\"\n  p\n    \"a\"\n  p\n    \"b\"\n  p\n    \"c\"\n", "reset block"},
    {"only the quote in the range", "<blockquote>a</blockquote><blockquote>b</blockquote>", {{1, 0}, 1}, {{1, 0}, 1},
     "div id=\"ed\"\n  blockquote\n    \"a\"\n  p\n    \"b\"\n", "reset block"},
    {"a quote holding text becomes a p", "<blockquote>a</blockquote>", {{0, 0}, 1}, {{0, 0}, 1},
     "div id=\"ed\"\n  p\n    \"a\"\n", "reset block"},
    {"no quote around the range", "<p>a</p>", {{0, 0}, 1}, {{0, 0}, 1}, "", ""},
};

TEST(BlockFormat, ResetBlock) {
  controls_test::run_block_cases(
      reset_cases, [](richtext_page& p, bookmark s, bookmark e) { return p.editor->reset_block(p.v(), s, e, tag_named("blockquote")); });
}

// A caret at a position of an element the step takes out of the tree would be left in it.
TEST(BlockFormat, BlockStepsMoveACaretOutOfRemovedElements) {
  // The caret is given as a child position in an element, not as an offset in text, because that
  // element is the one the step may remove. The step is a plain function pointer, so the lambdas
  // stored in it can't capture anything.
  struct caret_case {
    const char* name;
    const char* content;
    std::vector<int> caret_in;
    int at;
    const char* tag;
    bool (*step)(richtext_page& p, const char* tag);
  };
  // The range handed to the step is built here and doesn't come from the selection, so the caret
  // under test can stand elsewhere, such as at child 1 of the quote.
  auto reset = [](richtext_page& p, const char* tag) {
    return p.editor->reset_block(p.v(), p.in({0, 0, 0}, 0), p.in({0, 0, 0}, 0), tag_named(tag));
  };
  auto wrap = [](richtext_page& p, const char* tag) { return p.editor->wrap_block(p.v(), p.in({0, 0}, 1), p.in({0, 0}, 1), tag_named(tag)); };
  const caret_case cases[] = {
      {"reset: at the quote's start", "<blockquote><p>a</p><p>b</p></blockquote>", {0}, 0, "blockquote", reset},
      {"reset: at the quote's second child", "<blockquote><p>a</p><p>b</p></blockquote>", {0}, 1, "blockquote", reset},
      {"apply: at the retagged paragraph", "<p>ab</p>", {0}, 0, "h2", wrap},
      {"apply: into the quote before it", "<blockquote><p>a</p></blockquote><p>ab</p>", {1}, 0, "blockquote", wrap},
  };
  for (const caret_case& c : cases) {
    SCOPED_TRACE(c.name);
    richtext_page p(c.content);
    p.editor->select(p.v(), p.in(c.caret_in, c.at), {});
    ASSERT_TRUE(p.editor->get_caret().is_valid());
    // Without this a step that refused would leave the caret where it was, and the checks below
    // would pass without testing anything.
    ASSERT_TRUE(c.step(p, c.tag));
    const bookmark caret = p.editor->get_caret();
    // Liveness is tested first, so the target is not followed when the bookmark has none. Being
    // inside the root is asked for as well, as the caret must end up in the edited tree.
    EXPECT_TRUE(caret.is_live() && caret.target->is_inside(p.root(), false));
  }
}

TEST(BlockFormat, DropNestedKeepsTheOutermostInOrder) {
  richtext_page p("<div><p>a</p></div><p>b</p>");
  // The input is out of document order, has a child ahead of its ancestor and names the div twice.
  // The p at {0, 0} must go although the div containing it comes later in the list, and the div
  // must be kept once.
  html::element_list list{html::element_handle(static_cast<html::element*>(p.node_at({1}))),
                          html::element_handle(static_cast<html::element*>(p.node_at({0, 0}))),
                          html::element_handle(static_cast<html::element*>(p.node_at({0}))),
                          html::element_handle(static_cast<html::element*>(p.node_at({0})))};
  html::behavior::drop_nested(list);
  // Stops the test on a wrong length, since the two lines below index the list. They expect the
  // list's own order, {1} before {0}, not the order in the document.
  ASSERT_EQ(list.length(), 2u);
  EXPECT_EQ(list[0].ptr(), p.node_at({1}));
  EXPECT_EQ(list[1].ptr(), p.node_at({0}));
}

}  // namespace
