// The outline pass over a subtree and boxes painted from a style alone, in pixels: children's
// outlines at their offsets, clipped and hidden subtrees, transforms, a very deep tree, and a
// styled box's margins, border widths and background clip.
#include "html/dom/element_class.h"
#include "html/dom/geometry_fixture.h"
#include "html/paint/box_paint_fixture.h"

namespace mswin::testing {
namespace {

using geometry_fixture::child_of;
using geometry_fixture::geo_element;

class OutlinePass : public OnEachBackEnd<BoxPaintFixture> {
protected:
  // A displayed child at (x, y) of size w x h with an outline of 2 px in the colour.
  tool::handle<geo_element> outlined_child(html::element* parent, int x, int y, int w, int h, const char* color) {
    // Both are blocks: the child is one of the parent's layout children.
    tool::handle<geo_element> c = child_of(parent);
    parent->reclass(html::block::instance());
    c->reclass(html::block::instance());
    static_cast<html::block_layout_data&>(*parent->layout).layout_children.push(c);
    tool::handle<html::style> s(new html::style());
    s->display = html::style::display_block;
    s->visibility = html::style::visible;
    if (color) {
      s->outline_style = 1;
      s->outline_width = box_px(2);
      s->outline_color = box_color(color);
    }
    tool::handle<html::layout_data> d(new html::block_layout_data());
    d->content_width = w, d->content_height = h, d->x = x, d->y = y;
    c->layout = d;
    c->used_style = s;
    return c;
  }
  tool::handle<gool::bitmap> outlines_of(html::element* root) {
    return paint(220, 100, [&](gool::graphics* g) { root->draw_outline(nullptr, g, {0, 0}, true, false, true); });
  }
};

TEST_P(OutlinePass, ChildrenClippedAndHiddenSubtrees) {
  ASSERT_NE(app(), nullptr);
  html::element* root = make_box(200, 100);
  style().outline_style = 1;  // not painted: the pass starts without the root's own outline
  style().outline_width = box_px(2);
  style().outline_color = box_color("black");
  outlined_child(root, 10, 10, 40, 20, "red");
  auto clipping = outlined_child(root, 100, 10, 60, 60, "blue");
  clipping->used_style->overflow_x = html::style::overflow_hidden;
  outlined_child(clipping.ptr(), 5, 5, 10, 10, "lime");
  auto hidden = outlined_child(root, 60, 50, 20, 20, "lime");
  hidden->used_style->display = html::style::display_none;
  auto invisible = outlined_child(root, 10, 60, 20, 20, "lime");
  invisible->used_style->visibility = html::style::hidden;
  auto b = outlines_of(root);
  auto expected = reference(220, 100, {{{8, 8, 52, 32}, red}, {{10, 10, 50, 30}, white},
                                       {{98, 8, 162, 72}, blue}, {{100, 10, 160, 70}, white}});
  EXPECT_TRUE(same_pixels(b.ptr(), expected.ptr()));
}

TEST_P(OutlinePass, TransformsMoveOrHideTheOutlines) {
  ASSERT_NE(app(), nullptr);
  html::element* root = make_box(200, 100);
  auto moved = outlined_child(root, 10, 10, 40, 20, "red");
  moved->used_style->transforms = new html::transforms();
  moved->transformed = true;
  moved->transform.dx = 5;
  auto inner = outlined_child(moved.ptr(), 0, 30, 10, 10, "blue");
  auto squashed = outlined_child(root, 100, 10, 40, 20, "red");
  squashed->used_style->transforms = new html::transforms();
  squashed->transformed = true;
  squashed->transform.m22 = 0;
  outlined_child(squashed.ptr(), 0, 0, 10, 10, "blue");
  auto b = outlines_of(root);
  auto expected = reference(220, 100, {{{13, 8, 57, 32}, red}, {{15, 10, 55, 30}, white},
                                       {{13, 38, 27, 52}, blue}, {{15, 40, 25, 50}, white}});
  EXPECT_TRUE(same_pixels(b.ptr(), expected.ptr()));
}

TEST_P(OutlinePass, VeryDeepTreesDoNotExhaustTheStack) {
  ASSERT_NE(app(), nullptr);
  html::element* root = make_box(200, 100);
  html::element* parent = root;
  tool::handle<geo_element> last;
  for (int depth = 0; depth < 10000; ++depth) {
    last = outlined_child(parent, 0, 0, 10, 10, depth == 9999 ? "red" : nullptr);
    parent = last.ptr();
  }
  auto b = paint(40, 40, [&](gool::graphics* g) { root->draw_outline(nullptr, g, {10, 10}, true, false, true); });
  EXPECT_PIXEL(b.ptr(), 9, 15, red);
  EXPECT_PIXEL(b.ptr(), 15, 15, white);
}

TEST_P(OutlinePass, StyledBoxes) {
  ASSERT_NE(app(), nullptr);
  make_box(0, 0);
  for (int side = 0; side < 4; ++side) {
    style().margin[side] = box_px(5);
    style().border_width[side] = box_px(2);
    style().border_style[side] = 1;
    style().border_color[side] = box_color("red");
    style().padding[side] = box_px(3);
  }
  style().border_style[2] = 0;  // no right border, whatever its width
  style().background_color = box_color("blue");
  struct row {
    const char* what;
    int32_t clip;
    gool::rect back;
  } rows[] = {{"border box", html::style::unset, {5, 5, 35, 25}},
              {"padding box", 1, {7, 7, 35, 23}},
              {"content box", 3, {10, 10, 32, 20}}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    style().background.clip = r.clip;
    auto b = paint(40, 30, [&](gool::graphics* g) { style().draw_styled_box(nullptr, g, {0, 0, 40, 30}, element()); });
    auto expected = reference(40, 30, {{r.back, blue}, {{5, 5, 7, 25}, red}, {{5, 5, 35, 7}, red}, {{5, 23, 35, 25}, red}});
    // The left side stops at the top and bottom ones; the colours agree there anyway.
    EXPECT_TRUE(same_pixels(b.ptr(), expected.ptr()));
  }
}

INSTANTIATE_ON_EACH_BACK_END(OutlinePass);

}  // namespace
}  // namespace mswin::testing
