// The layout-object factory, seen through box-tree dumps of small documents: which elements get
// a layout object and of which kind, which runs of inline content become anonymous blocks, and
// the depth limit.
#include <gtest/gtest.h>

#include <string>

#include "box_tree_dump.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_kind.h"
#include "layout_fixture.h"
#include "support/small_stack.h"

namespace {

struct factory_case {
  const char* name;
  const char* markup;
};

TEST(LayoutFactory, ChoicesShowInTheBoxTree) {
  const factory_case cases[] = {
      // Inline children of a flow are its block items; without a flow they are text content.
      {"factory_inline_in_flow", "<div style='flow:horizontal'><span>a</span><span>b</span></div>"
                                 "<div><span>c</span> d</div>"},
      // Text runs between blocks are wrapped; whitespace between blocks makes no wrapper.
      {"factory_text_runs", "<div id=mixed>one <b>two</b><p>para</p>three</div>\n<p>x</p>\n<p>y</p>"},
      // Floated and absolute inline elements of a flow lay out like inline-blocks.
      {"factory_out_of_flow_inline",
       "<div style='flow:vertical'><span style='float:left'>f</span>"
       "<span style='position:absolute'>a</span><p>p</p></div>"},
      // Not displayed: no layout object, no place among the layout children.
      {"factory_display_none", "<div><p style='display:none'>gone</p><p id=kept>kept</p><div style='visibility:none'></div></div>"},
      // "text" flow: the element is one text block; "columns" is built as a block.
      {"factory_text_and_columns", "<div style='flow:text'>a<p>b</p>c</div><div style='flow:columns'><p>x</p><p>y</p></div>"},
      // A paragraph holding a block-level child lays out as a block: the child and the text
      // around it are all shown.
      {"factory_paragraph_with_block",
       "<p id=pic>before <span id=shown style='display:block;width:20px;height:10px'></span> after</p>"},
      // Scripts always run: what a page offers for browsers without them takes no box.
      {"factory_noscript_hidden", "<div><noscript><div>Scripts are off</div></noscript><p id=after>after</p></div>"},
      // A single inline-block run is its own child, not wrapped.
      {"factory_inline_block_run", "<div><span style='display:inline-block'>ib</span><p>p</p></div>"},
      // Tables, with and without "fixedlayout", lay out as blocks until tables exist.
      {"factory_tables", "<div><table fixedlayout><p>r</p></table><table><p>r</p></table></div>"},
  };
  for (const factory_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 400, 300);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

TEST(LayoutFactory, PopupShownElementIsBuiltEvenWhenNotDisplayed) {
  layout_test::laid_out r = layout_test::load("<div id=p style='display:none'><p>x</p></div>", 300, 200);
  html::element* popup = r.by_id(u"p");
  ASSERT_NE(popup, nullptr);
  popup->ensure_layout(r.view.ptr());
  EXPECT_FALSE(popup->has_layout_data());
  popup->state |= html::state::popup;
  popup->internal_flags &= ~html::flag::layout_current;
  popup->ensure_layout(r.view.ptr());
  ASSERT_TRUE(popup->has_layout_data());
  EXPECT_EQ(popup->get_layout_kind(), html::kind_block);
  EXPECT_EQ(static_cast<html::block_layout_data&>(*popup->layout).layout_children.length(), 1u);
}

TEST(LayoutFactory, RebuildingKeepsOneCopyOfEachChild) {
  layout_test::laid_out r = layout_test::lay_out("<div id=d><p>a</p>text<p>b</p></div>", 200, 100);
  html::element* d = r.doc->find_by_id(tool::wchars(u"d"));
  ASSERT_TRUE(d && d->has_layout_data());
  auto& data = static_cast<html::block_layout_data&>(*d->layout);
  ASSERT_EQ(data.layout_children.length(), 3u);
  d->internal_flags &= ~html::flag::layout_current;
  d->ensure_layout(r.view.ptr());
  ASSERT_EQ(data.layout_children.length(), 3u);
  for (size_t i = 0; i < data.layout_children.length(); ++i) {
    EXPECT_EQ(data.layout_children[i]->layout_index, int32_t(i));
    EXPECT_EQ(data.layout_children[i]->get_layout_parent(), d);
  }
}

TEST(LayoutFactory, ElementsPastTheDepthLimitGetNoLayoutObject) {
  // Ten thousand levels lay out on a thread with the default 8 MiB stack.
  const int depth = 10000;
  std::string markup;
  for (int i = 0; i < depth; ++i) markup += "<div style='margin:1px'>";
  layout_test::laid_out r;
  test_support::run_on_small_stack([&] { r = layout_test::lay_out(markup, 300, 200); }, 8 << 20);
  // The document is level 0 and the BODY level 1 ; count the boxes down the chain.
  int boxes = 0, levels = 0;
  for (html::element* e = r.doc.ptr(); e; e = e->get_first_element_child()) {
    ++levels;
    if (e->has_layout_data()) ++boxes;
  }
  EXPECT_EQ(boxes, html::element::max_layout_depth + 1);
  EXPECT_GT(levels, boxes);
}

}  // namespace
