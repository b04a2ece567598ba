// The editor's block steps on bad input: 10,000 levels of nesting in bounded time and without
// deep recursion, each step undone to the starting tree; the root itself and detached nodes.
#include <gtest/gtest.h>

#include <functional>

#include "html/behaviors/block_edges.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "richtext_page.h"

namespace {

using controls_test::richtext_page;
using html::bookmark;

uint32_t blockquote_id() { return uint32_t(html::intern_tag_name("blockquote", false)); }

using block_step = std::function<bool(richtext_page&, bookmark)>;

// Each block step at a caret, its answer ignored: what matters is what it leaves.
const block_step block_steps[] = {
    [](richtext_page& p, bookmark at) { return p.editor->insert_soft_break(p.v(), at, at); },
    [](richtext_page& p, bookmark at) { return p.editor->split_paragraph(p.v(), at, at); },
    [](richtext_page& p, bookmark at) {
      p.editor->select(p.v(), at, {});
      return p.editor->delete_backward(p.v());
    },
    [](richtext_page& p, bookmark at) {
      p.editor->select(p.v(), at, {});
      return p.editor->delete_forward(p.v());
    },
    [](richtext_page& p, bookmark at) { return p.editor->morph_blocks(p.v(), at, at, html::tag::id_div, true); },
    [](richtext_page& p, bookmark at) { return p.editor->wrap_block(p.v(), at, at, blockquote_id()); },
    [](richtext_page& p, bookmark at) { return p.editor->reset_block(p.v(), at, at, html::tag::id_p); },
    [](richtext_page& p, bookmark at) { return p.editor->indent(p.v(), at, at); },
    [](richtext_page& p, bookmark at) { return p.editor->unindent(p.v(), at, at); },
    [](richtext_page& p, bookmark at) {
      p.editor->select(p.v(), at, {});
      return p.editor->toggle_list(p.v(), html::tag::id_ul, html::attribute_list(), true);
    },
    [](richtext_page& p, bookmark at) {
      p.editor->select(p.v(), at, {});
      return p.editor->toggle_pre(p.v(), true);
    },
    [](richtext_page& p, bookmark at) {
      p.editor->select(p.v(), at, at);
      const uint32_t tags[] = {html::tag::id_p, html::tag::id_div};
      return p.editor->toggle_span(p.v(), tool::slice<uint32_t>(tags, 2), html::attribute_list());
    },
};

// The steps at the bottom of a p nested that deep, each undone to the starting tree.
void run_at_depth(int depth, std::initializer_list<size_t> steps) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) open += "<b>", close += "</b>";
  richtext_page p("<p>" + open + "xy" + close + "z</p>");
  const std::string start = p.dump();
  for (size_t i : steps) {
    SCOPED_TRACE(i);
    html::node* deepest = p.node_at({0});
    while (deepest->is_element()) deepest = static_cast<html::element*>(deepest)->child(0).ptr();
    block_steps[i](p, bookmark{html::node_handle(deepest), 1, false});
    while (p.editor->history.undo(p.v())) {
    }
    EXPECT_EQ(p.dump(), start);
  }
}

// A step a test: each takes a few seconds at this depth under the sanitizers.
class BlockStepAtTenThousandLevels : public testing::TestWithParam<size_t> {};

TEST_P(BlockStepAtTenThousandLevels, IsUndoneToTheStart) { run_at_depth(10000, {GetParam()}); }

// The block steps, then lists, quotes, pre and spans.
INSTANTIATE_TEST_SUITE_P(BlockEditsBadInput, BlockStepAtTenThousandLevels, testing::Values(0, 2, 4, 5, 6, 7, 8, 9, 10, 11));

// Splitting every level re-lays each one out under the view: quadratic in the depth, so a
// thousand levels keep the test short.
TEST(BlockEditsBadInput, SplitsThroughAThousandLevels) { run_at_depth(1000, {1, 3}); }

TEST(BlockEditsBadInput, TheRootAndDetachedNodes) {
  richtext_page p("<p>ab</p>");
  const std::string start = p.dump();
  html::element_handle loose(new html::element(html::tag::id_p));
  loose->append_child(html::node_handle(new html::text(u"cd")), p.v());
  const bookmark places[] = {{html::node_handle(p.root()), 0, false}, {html::node_handle(p.root()), 1, false},
                             {loose->child(0), 1, false}, {html::node_handle(loose.ptr()), 0, false}};
  for (const bookmark& at : places) {
    for (const auto& step : block_steps) step(p, at);
    html::element_handle placed(static_cast<html::element*>(p.node_at({0})));
    EXPECT_FALSE(p.editor->insert_element(p.v(), at, at, placed)) << "an element that stands in a tree already";
    EXPECT_FALSE(p.editor->insert_element(p.v(), at, at, html::element_handle(p.root()))) << "the root itself";
    while (p.editor->history.undo(p.v())) {
    }
    EXPECT_EQ(p.dump(), start);
  }
  EXPECT_EQ(edit_dump(loose.ptr()), "p\n  \"cd\"\n") << "the detached tree is left alone";
}

TEST(BlockEditsBadInput, ExtendingNeedsTwoTextBlocksWithContent) {
  richtext_page p("<p>ab</p><p>cd</p><p></p>");
  struct {
    const char* name;
    bookmark a, b;
    const char* widened;
  } cases[] = {
      {"two paragraphs", p.in({0, 0}, 1), p.in({1, 0}, 1), "\"ab\" 2 .. \"cd\" 0"},
      {"one paragraph", p.in({0, 0}, 0), p.in({0, 0}, 1), "\"ab\" 0 .. \"ab\" 1"},
      {"an empty paragraph", p.in({1, 0}, 1), p.in({2}, 0), "\"cd\" 1 .. p 0"},
      {"an end that is not live", p.in({0, 0}, 1), bookmark(), "\"ab\" 1 .. invalid"},
  };
  for (auto& c : cases) {
    html::behavior::extend_across_block_edges(p.v(), c.a, c.b);
    EXPECT_EQ(controls_test::position_text(c.a) + " .. " + controls_test::position_text(c.b), c.widened) << c.name;
  }
}

}  // namespace

namespace {

// A megabyte paragraph typed into and Backspaced in its middle: each step and its undo end in
// bounded time with the text whole again.
TEST(BlockEditsBadInput, AMegabyteParagraphTypedIntoAndBackspaced) {
  richtext_page p("<p>x</p>");
  const int32_t size = 1 << 20;
  html::text* t = static_cast<html::text*>(p.node_at({0, 0}));
  std::u16string big(size_t(size), u'a');
  t->set_text(tool::ustring(tool::wchars(big.data(), big.size())), p.v());
  p.settle();
  bookmark middle{html::node_handle(t), size / 2, false};
  EXPECT_TRUE(p.editor->run_input_text(p.v(), middle, middle, u"xy"));
  EXPECT_EQ(t->length(), size + 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.editor->delete_backward(p.v()));
  EXPECT_EQ(t->length(), size - 1);
  while (p.editor->history.undo(p.v())) {
  }
  EXPECT_EQ(t->length(), size);
}

}  // namespace
