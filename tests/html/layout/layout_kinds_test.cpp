// Layout kinds: the kind each element reports from its class, re-classing to every kind (kinds
// without a class of their own lay out as html::block), and the null layout's two passes.
#include <gtest/gtest.h>

#include "html/dom/document.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_kind.h"
#include "html/markup/tags.h"

namespace {

using namespace html;
using tool::handle;

TEST(LayoutKinds, ElementsReportTheKindOfTheirClass) {
  handle<element> plain(new element(tag::id_div));
  EXPECT_EQ(plain->get_layout_kind(), kind_null);
  handle<document> doc(new document(tool::wchars(u"about:blank"), tag::id_html));
  EXPECT_EQ(doc->get_layout_kind(), kind_vertical);
  plain->reclass(block::instance());
  EXPECT_EQ(plain->get_layout_kind(), kind_block);
}

TEST(LayoutKinds, MorphBuildsTheClassOfEachKind) {
  struct morph_case {
    int kind, reported;
    const char* type_name;
  } cases[] = {
      {0, 0, "html.block"},           {1, 1, "html.block_vertical"},
      {2, 2, "html.block_horizontal"}, {3, 3, "html.block_horizontal_wrap"},
      {4, 4, "html.block_vertical_wrap"}, {5, 5, "html.block_grid"},
      {6, 0, "html.block"},           {7, 7, "html.block_table"},
      {8, 8, "html.block_table_fixed"}, {9, 9, "html.block_stack"},
      {10, 0, "html.block"},          {13, 0, "html.block"},
      {14, 14, "html.null_layout"},   {15, 15, "html.block_image"},
      {16, 16, "html.block_svg"},     {17, 17, "html.block_svg_element"},
      {99, 0, "html.block"},
      {-5, 0, "html.block"},
  };
  for (const morph_case& c : cases) {
    handle<element> e(new element(tag::id_div));
    block_layout_data& d = e->morph_to_layout_kind(nullptr, c.kind);
    EXPECT_EQ(e->get_layout_kind(), c.reported) << "kind " << c.kind;
    EXPECT_EQ(std::string(e->get_type_name().start, e->get_type_name().length), c.type_name) << "kind " << c.kind;
    EXPECT_EQ(e->layout.ptr(), &d) << "kind " << c.kind;
    EXPECT_TRUE(e->has_flag(flag::has_layout_object)) << "kind " << c.kind;
    // Every layout class is a block, an element and a node.
    EXPECT_TRUE(e->is_of_type(block::block_type_id())) << "kind " << c.kind;
    EXPECT_TRUE(e->is_of_type(element::element_type_id())) << "kind " << c.kind;
  }
}

TEST(LayoutKinds, MorphToTheSameKindKeepsTheRecordAndAnotherKindReplacesIt) {
  handle<element> e(new element(tag::id_div));
  block_layout_data* first = &e->morph_to_layout_kind(nullptr, kind_horizontal);
  first->min_content_width = 40;
  EXPECT_EQ(&e->morph_to_layout_kind(nullptr, kind_horizontal), first);
  EXPECT_EQ(first->min_content_width, 40);
  block_layout_data* second = &e->morph_to_layout_kind(nullptr, kind_vertical);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(e->get_layout_kind(), kind_vertical);
  EXPECT_EQ(second->min_content_width, layout_data::unset);
}

TEST(LayoutKinds, NullLayoutTakesTheGivenSizeAndMeasuresNoContent) {
  handle<element> e(new element(tag::id_div));
  block_layout_data& d = e->morph_to_layout_kind(nullptr, kind_null);
  d.min_content_height = 7;
  EXPECT_EQ(e->layout_for_width(nullptr, 120), 0);
  EXPECT_EQ(d.content_width, 120);
  EXPECT_EQ(d.min_content_width, 0);
  EXPECT_EQ(d.settled_height, 0);
  EXPECT_EQ(d.min_content_height, layout_data::unset);
  EXPECT_EQ(e->layout_for_height(nullptr, 30), 120);
  EXPECT_EQ(d.content_height, 30);
  EXPECT_EQ(d.settled_width, 120);
  EXPECT_EQ(d.settled_height, 30);
}

}  // namespace
