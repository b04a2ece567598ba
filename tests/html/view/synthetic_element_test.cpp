// Engine-made elements: marked as structure and numbered apart from every children list, also
// once they hold children and their owner renumbers its own.
#include <gtest/gtest.h>

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/view/synthetic_element.h"

namespace {

using html::element;
using html::element_handle;

TEST(SyntheticElement, IsStructureOfItsTagThatNoChildrenListNumbers) {
  element_handle owner(new element(html::tag::id_div));
  owner->append_child(html::node_handle(new element(html::tag::id_p)), nullptr);
  element_handle made = html::create_synthetic_element(html::tag::id_text);
  EXPECT_EQ(made->tag, html::tag::id_text);
  EXPECT_TRUE(made->has_flag(html::flag::synthetic_structure));
  EXPECT_EQ(made->get_index(), -2);
  EXPECT_EQ(made->parent(), nullptr);
  made->set_parent_link(owner.ptr());
  made->children.push(owner->children[0]);
  owner->insert_child_at(0, html::node_handle(new element(html::tag::id_p)), nullptr);
  EXPECT_EQ(owner->children[1]->get_index(), 1) << "the owner renumbers its own children";
  EXPECT_EQ(made->get_index(), -2) << "the owner's numbering leaves it out";
}

// The markers of the pseudo-elements before and after.
TEST(SyntheticElement, MarkerTagsBecomeNoTag) {
  for (uint32_t marker : {0xFFFFFFFFu, 0xFFFFFFFEu}) EXPECT_EQ(html::create_synthetic_element(marker)->tag, 0u) << marker;
}

}  // namespace
