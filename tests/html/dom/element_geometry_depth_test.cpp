// Geometry walks over a chain far deeper than a small stack would allow for one frame per level,
// run on a thread with such a stack.
#include <gtest/gtest.h>

#include "element_fixture.h"
#include "geometry_fixture.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "support/small_stack.h"

namespace html {
namespace {

constexpr int geometry_depth = test_support::deep_chain_levels;

TEST(DeepGeometry, WalksUseNoStackPerLevel) {
  tool::handle<style> relative = geometry_fixture::block_style();
  relative->position = style::relative;
  relative->left = geometry_fixture::css(u"1px");
  tool::handle<element> root(new element(tag::id_div));
  geometry_fixture::give_layout(root.ptr(), relative, 10, 10);
  element* leaf = element_fixture::chain_below(root.ptr(), geometry_depth);
  // Every level is a block listing its child as its layout child, placed 1 pixel down.
  for (element* e = leaf; e; e = e->parent()) {
    if (e != root.ptr()) geometry_fixture::give_layout(e, relative, 10, 10);
    e->set_position({0, 1});
    e->reclass(block::instance());
    if (element* c = e->get_first_element_child()) static_cast<block_layout_data&>(*e->layout).layout_children.push(element_handle(c));
    // Laid out already, so that the walk keeps the layout children set here.
    e->internal_flags |= flag::has_layout_object | flag::layout_current;
  }
  leaf->internal_flags &= ~flag::layout_current;
  gool::point relative_sum, in_document;
  test_support::run_on_small_stack(
      [&] {
        root->ensure_layout_deep(nullptr);
        relative_sum = leaf->get_relative_offset(nullptr, nullptr);
        in_document = leaf->get_position_in_document(nullptr);
      },
      test_support::deep_chain_stack);
  EXPECT_TRUE(leaf->has_flag(flag::layout_current));
  EXPECT_EQ(relative_sum.x, geometry_depth + 1);
  EXPECT_EQ(in_document.y, geometry_depth);
  EXPECT_EQ(in_document.x, geometry_depth);
}

}  // namespace
}  // namespace html
