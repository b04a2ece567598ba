#include <gtest/gtest.h>

#include "dom_fixture.h"
#include "geometry_fixture.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"

namespace html {
namespace {

using geometry_fixture::block_style;
using tool::handle;
using geometry_fixture::child_of;
using geometry_fixture::css;
using geometry_fixture::geo_element;
using geometry_fixture::give_layout;
using geometry_fixture::point_text;

// document > outer > middle > inner > leaf, each laid out by the test with its own style.
struct positioned_tree {
  positioned_tree() {
    doc = new document(tool::wchars(u"file:///geometry.htm"), tag::id_html);
    give_layout(doc.ptr(), block_style(), 800, 600);
    outer = child_of(doc.ptr());
    middle = child_of(outer.ptr());
    inner = child_of(middle.ptr());
    leaf = child_of(inner.ptr());
    for (element* e : {outer.ptr(), middle.ptr(), inner.ptr(), leaf.ptr()}) styles.push_back(block_style()), give_layout(e, styles.back(), 100, 50);
  }
  handle<style>& style_of(int i) { return styles[size_t(i)]; }

  handle<document> doc;
  handle<geo_element> outer, middle, inner, leaf;
  std::vector<handle<style>> styles;
};

TEST(ElementPositioning, LayerRootsStopAtTheFirstLayer) {
  struct {
    const char* name;
    void (*setup)(positioned_tree&);
    int expected;  // 0 document, 1 outer, 2 middle, 3 inner
  } cases[] = {
      {"nothing starts a layer", [](positioned_tree&) {}, 0},
      {"opacity below 255",
       [](positioned_tree& t) {
         t.style_of(0)->opacity = 128;
         t.style_of(2)->position = style::relative;
       },
       1},
      {"positioned with a z-index",
       [](positioned_tree& t) {
         t.style_of(1)->position = style::relative;
         t.style_of(1)->z_index = 2;
       },
       2},
      {"clipping overflow", [](positioned_tree& t) { t.style_of(2)->overflow_y = style::overflow_hidden; }, 3},
  };
  for (auto& c : cases) {
    positioned_tree t;
    c.setup(t);
    t.style_of(3)->position = style::absolute;
    element* expected[] = {t.doc.ptr(), t.outer.ptr(), t.middle.ptr(), t.inner.ptr()};
    element* root = t.leaf->get_layer_root(nullptr);
    EXPECT_EQ(root, expected[c.expected]) << c.name;
    ASSERT_TRUE(root && root->layout->positioned) << c.name;
    EXPECT_TRUE(root->layout->positioned->contains(t.leaf.ptr())) << c.name;
    EXPECT_EQ(t.leaf->layer_root_link(), root) << c.name;
    EXPECT_EQ(t.leaf->get_containing_block(nullptr), root) << c.name;
  }
}

TEST(ElementPositioning, MembersMoveBetweenRootsAndLeaveWithTheElement) {
  positioned_tree t;
  t.style_of(3)->position = style::absolute;
  EXPECT_EQ(t.leaf->get_layer_root(nullptr), t.doc.ptr());
  t.style_of(1)->opacity = 10;
  t.leaf->set_layer_root_link(nullptr);
  EXPECT_EQ(t.leaf->update_layer_root(nullptr), t.middle.ptr());
  EXPECT_FALSE(t.doc->layout->positioned->contains(t.leaf.ptr()));
  EXPECT_TRUE(t.middle->layout->positioned->contains(t.leaf.ptr()));

  dom_test::recording_view v;
  v.on_element_removed(t.leaf.ptr(), false);
  EXPECT_TRUE(t.middle->layout->positioned->is_empty());
  EXPECT_EQ(t.leaf->layer_root_link(), nullptr);

  // Dropping the root's layout releases its members.
  t.leaf->get_layer_root(nullptr);
  t.middle->layout->reset_layout();
  EXPECT_EQ(t.leaf->layer_root_link(), nullptr);
}

TEST(ElementPositioning, ContainingBlocksAndOffsetParents) {
  positioned_tree t;
  EXPECT_EQ(t.leaf->get_containing_block(nullptr), t.inner.ptr());
  EXPECT_EQ(t.leaf->get_offset_parent(nullptr), t.doc.ptr());
  t.style_of(1)->position = style::relative;
  EXPECT_EQ(t.leaf->get_offset_parent(nullptr), t.middle.ptr());
  t.style_of(3)->position = style::fixed;
  EXPECT_EQ(t.leaf->get_containing_block(nullptr), t.doc.ptr());
  EXPECT_EQ(t.leaf->get_offset_parent(nullptr), t.doc.ptr());
  EXPECT_EQ(t.leaf->get_positioning_root(nullptr), t.doc.ptr());
  t.style_of(3)->position = style::position_static;
  t.style_of(2)->display = style::display_table_row;
  EXPECT_EQ(t.leaf->get_containing_block(nullptr), t.middle.ptr()) << "rows are passed over";
  EXPECT_EQ(t.leaf->get_positioning_root(nullptr), t.middle.ptr()) << "a row hands the question up";
  EXPECT_EQ(t.leaf->get_parent_block(nullptr), t.middle.ptr()) << "positioned";
  t.style_of(1)->position = style::position_static;
  EXPECT_EQ(t.leaf->get_parent_block(nullptr), t.doc.ptr());
  t.style_of(0)->overflow_x = style::overflow_auto;
  EXPECT_EQ(t.leaf->get_parent_block(nullptr), t.outer.ptr());
}

TEST(ElementPositioning, PositionsAddUpThroughBlockContainers) {
  positioned_tree t;
  t.outer->set_position({10, 20});
  t.middle->set_position({5, 7});
  t.inner->set_position({1, 1});
  t.leaf->set_position({2, 3});
  t.middle->layout->scroll.y = 4;
  EXPECT_EQ(point_text(t.leaf->get_position_in_document(nullptr)), "18,27");
  EXPECT_EQ(point_text(t.leaf->get_position_in_view(nullptr)), "18,27");
  EXPECT_EQ(point_text(t.leaf->get_offset_from(nullptr, t.middle.ptr())), "3,0");
  EXPECT_EQ(t.leaf->content_box(nullptr, 3), (gool::rect{18, 27, 118, 77}));
  EXPECT_EQ(point_text(t.leaf->element_to_view_point(nullptr, {1, 1})), "19,28");
  EXPECT_EQ(point_text(t.leaf->view_to_element_point(nullptr, {19, 28})), "1,1");

  // An absolutely positioned element is placed by its layer root.
  t.style_of(3)->position = style::absolute;
  t.style_of(1)->opacity = 100;
  t.leaf->get_layer_root(nullptr);
  t.middle->layout->positioned->place(t.leaf.ptr(), {40, 50});
  EXPECT_EQ(point_text(t.leaf->get_position_in_document(nullptr)), "55,73");

  // A scale on an ancestor level is part of the mapping; a singular one leaves points alone.
  t.style_of(3)->position = style::position_static;
  t.inner->transformed = true;
  t.inner->transform = {2, 0, 0, 2, 0, 0};
  EXPECT_EQ(point_text(t.leaf->element_to_view_point(nullptr, {1, 1})), "22,32");
  EXPECT_EQ(point_text(t.leaf->view_to_element_point(nullptr, {22, 32})), "1,1");
  t.inner->transform = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(point_text(t.leaf->view_to_element_point(nullptr, {22, 32})), "22,32");
}

TEST(ElementPositioning, RelativeOffsetsSumUpToTheStopElement) {
  positioned_tree t;
  for (int i : {1, 2, 3}) {
    t.style_of(i)->position = style::relative;
    t.style_of(i)->left = css(u"3px");
    t.style_of(i)->top = css(u"1px");
  }
  EXPECT_EQ(point_text(t.leaf->get_relative_offset(nullptr, nullptr)), "9,3");
  EXPECT_EQ(point_text(t.leaf->get_relative_offset(nullptr, t.middle.ptr())), "6,2");
  t.style_of(2)->position = style::position_static;
  EXPECT_EQ(point_text(t.leaf->get_relative_offset(nullptr, nullptr)), "3,1");
}

TEST(ElementHitTest, ModesAndTheNonStrictSearchOfOverflowingChildren) {
  positioned_tree t;
  geo_element* e = t.middle.ptr();
  geo_element* child = t.inner.ptr();
  struct {
    const char* name;
    gool::point p;
    bool strict;
    element* child_hit;
    element* expected;
  } cases[] = {
      {"inside, no child", {10, 10}, true, nullptr, e},
      {"inside, a child", {10, 10}, true, child, child},
      {"outside, non-strict, a child overflows there", {300, 10}, false, child, child},
      {"outside, non-strict, nothing there", {300, 10}, false, nullptr, e},
      {"outside, strict", {300, 10}, true, child, nullptr},
  };
  for (auto& c : cases) {
    e->child_hit = c.child_hit;
    gool::point p = c.p;
    EXPECT_EQ(e->find_element_at(nullptr, p, 1, c.strict), c.expected) << c.name;
  }
  // The children are searched in content coordinates: scrolling applied.
  e->layout->scroll.x = 15;
  e->searched_at.clear();
  gool::point p{10, 10};
  e->find_element_at(nullptr, p, 1, true);
  ASSERT_EQ(e->searched_at.size(), 1u);
  EXPECT_EQ(point_text(e->searched_at[0]), "25,10");

  // A disabled element is not hit-testable in mode 1, but is in mode 0.
  e->state |= state::disabled;
  EXPECT_FALSE(e->is_hit_testable(nullptr, 1));
  EXPECT_TRUE(e->is_hit_testable(nullptr, 0));
  t.style_of(1)->visibility = style::hidden;
  EXPECT_FALSE(e->is_hit_testable(nullptr, 0));
}

TEST(ElementHitTest, BoxesFollowTheInverseTransform) {
  positioned_tree t;
  geo_element* e = t.middle.ptr();
  e->transformed = true;
  e->transform = {1, 0, 0, 1, 200, 0};
  gool::point inside{250, 10}, outside{10, 10};
  EXPECT_EQ(e->hit_test_box(nullptr, inside, 0, true), e);
  EXPECT_EQ(point_text(inside), "50,10");
  EXPECT_EQ(e->hit_test_box(nullptr, outside, 0, true), nullptr);
  EXPECT_EQ(e->hit_test_box(nullptr, outside, 0, false), e);
}

}  // namespace
}  // namespace html
