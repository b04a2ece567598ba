/*
 * Checks the box arithmetic of elements: edges around the declared size, relative offsets,
 * placement, transforms, content extents and clip boxes. A test gives an element a style and a
 * content size through give_layout, then sets further layout_data fields directly or through the
 * element's setters, and compares what the getters derive from them. The edge tests put their
 * lengths in the style, while the placement, extents and clip tests write borders, paddings and
 * margins into layout_data. In those side arrays index 0 is left, 1 top, 2 right and 3 bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "geometry_fixture.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/scrollbar.h"

namespace html {
namespace {

using geometry_fixture::block_style;
using tool::handle;
using geometry_fixture::css;
using geometry_fixture::geo_element;
using geometry_fixture::give_layout;
using geometry_fixture::point_text;

// Box sizing decides which parts lie outside the declared size. For content-box the margins give
// 10, the paddings 14 and the borders 6, so the full sum is 30 and the sum without margins 20.
// With halved borders only 3 of the 6 remain, hence 17. For padding-box the paddings drop out,
// leaving 10 + 6 = 16. A border style of 0 makes the border width count as nothing, even though
// 3px is still set.
TEST(ElementEdges, SumWhatLiesOutsideTheDeclaredSize) {
  constexpr int32_t unset = style::unset;
  struct {
    const char* name;
    int32_t box_sizing;
    int32_t border_style;
    int32_t overflow_x;
    int horizontal, box, halved;
  } cases[] = {
      // Margins 5, paddings 7, borders 3 on both sides.
      {"content-box", 0, 1, unset, 30, 20, 17},
      {"padding-box", 1, 1, unset, 16, 6, 3},
      {"border-box", 2, 1, unset, 10, 0, 0},
      {"border style none", 0, 0, unset, 24, 14, 14},
      {"scrolling overflow counts as padding-box", unset, 1, style::overflow_auto, 16, 6, 3},
      {"an explicit box-sizing wins over overflow", 0, 1, style::overflow_scroll, 30, 20, 17},
  };
  for (auto& c : cases) {
    handle<style> s = block_style();
    for (int side = 0; side < 4; ++side) {
      s->margin[side] = css(u"5px");
      s->padding[side] = css(u"7px");
      s->border_width[side] = css(u"3px");
      s->border_style[side] = c.border_style;
    }
    s->box_sizing = c.box_sizing;
    s->overflow_x = c.overflow_x;
    handle<geo_element> e(new geo_element());
    give_layout(e.ptr(), s, 100, 100);
    EXPECT_EQ(e->get_horizontal_edges(nullptr), c.horizontal) << c.name;
    EXPECT_EQ(e->get_horizontal_box_edges(nullptr), c.box) << c.name;
    EXPECT_EQ(e->get_horizontal_box_edges_for(nullptr, true), c.halved) << c.name;
    // Only overflow_x is varied here, so the vertical sum is compared with the horizontal one just
    // in the rows that leave overflow unset and thus treat both axes alike.
    if (c.overflow_x == unset) { EXPECT_EQ(e->get_vertical_edges(nullptr), c.horizontal) << c.name; }
  }
}

// An odd border must not lose or gain a pixel when halved: 3 splits into 1 on one side and 2 on
// the other, so two of them sum to 3. Rounding both the same way would give 2 or 4.
TEST(ElementEdges, HalvedBordersOfThreeCountOnePlusTwo) {
  handle<style> s = block_style();
  s->border_width[0] = s->border_width[2] = css(u"3px");
  s->border_style[0] = s->border_style[2] = 1;
  handle<geo_element> e(new geo_element());
  give_layout(e.ptr(), s, 10, 10);
  EXPECT_EQ(e->get_horizontal_box_edges_for(nullptr, true), 3);
  EXPECT_EQ(e->get_horizontal_box_edges_for(nullptr, false), 6);
}

// The setters must be harmless before layout data exists. set_border_box_size normally rewrites
// its argument to the content size, but here it leaves 20 x 20 alone. The last check makes sure
// that nothing was written into the default data, whose values other elements would otherwise pick
// up.
TEST(ElementGeometry, WithoutLayoutDataEverythingIsZeroAndUnchanged) {
  handle<geo_element> e(new geo_element());
  e->used_style = block_style();
  e->set_position({5, 6});
  e->set_size({7, 8});
  gool::size border_box{20, 20};
  e->set_border_box_size(border_box);
  EXPECT_EQ(e->get_size(), gool::size{});
  EXPECT_EQ(e->get_min_content_size(), gool::size{});
  EXPECT_EQ(e->get_offset_position(nullptr), gool::point{});
  EXPECT_EQ(border_box, (gool::size{20, 20}));
  EXPECT_TRUE(layout_data::default_data()->content_width == 0 && layout_data::default_data()->x == 0);
}

// From the position 100,200 a left of 10px moves right to 110, and a right of 10px moves left to
// 90. When both sides are given, left and top win: top 4px with bottom 9px yields 204, not 191. A
// left of auto counts as not given, so right applies.
TEST(ElementGeometry, RelativeOffsetsTakeTheStartSideFirst) {
  struct {
    const char16_t *left, *right, *top, *bottom;
    const char* expected;
  } cases[] = {
      {u"10px", u"20px", nullptr, nullptr, "110,200"},
      {nullptr, u"10px", nullptr, nullptr, "90,200"},
      {nullptr, nullptr, u"4px", u"9px", "100,204"},
      {nullptr, nullptr, nullptr, u"9px", "100,191"},
      {u"auto", u"10px", nullptr, nullptr, "90,200"},
  };
  for (auto& c : cases) {
    handle<style> s = block_style();
    s->position = style::relative;
    if (c.left) s->left = css(c.left);
    if (c.right) s->right = css(c.right);
    if (c.top) s->top = css(c.top);
    if (c.bottom) s->bottom = css(c.bottom);
    handle<geo_element> e(new geo_element());
    give_layout(e.ptr(), s, 10, 10);
    e->set_position({100, 200});
    EXPECT_EQ(point_text(e->get_offset_position(nullptr)), c.expected);
  }
}

TEST(ElementGeometry, PlacingByOuterCornersAddsTheEdges) {
  handle<style> s = block_style();
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), s, 50, 40);
  d.borders[0] = 3, d.borders[1] = 5, d.borders[2] = 3, d.borders[3] = 5;
  d.paddings[0] = 2, d.paddings[1] = 4, d.paddings[2] = 2, d.paddings[3] = 4;
  d.margins[0] = 10, d.margins[1] = 20;

  gool::point p{100, 100};
  // The point goes in as the outer border corner and comes out as the content corner: x = 100 + 3
  // + 2 and y = 100 + 5 + 4. The same corner is stored as the element's position, and the return
  // value is the new y.
  EXPECT_EQ(e->place_at_outer(p), 109);
  EXPECT_EQ(point_text(p), "105,109");
  EXPECT_EQ(point_text({d.x, d.y}), "105,109");

  gool::point m{0, 0};
  // Starting from the margin corner adds the margins as well: 10 + 3 + 2 = 15 and 20 + 5 + 4 = 29.
  e->place_at_margin_box(m);
  EXPECT_EQ(point_text(m), "15,29");

  gool::size outer{60, 60};
  // The argument is both input and output: the border box of 60 x 60 shrinks by 3 + 3 + 2 + 2
  // across and 5 + 5 + 4 + 4 down, and the resulting content size is also stored.
  e->set_border_box_size(outer);
  EXPECT_EQ(outer, (gool::size{50, 42}));
  EXPECT_EQ(e->get_size(), outer);

  // A table cell is placed by its corner, with halved start borders when asked.
  s->display = style::display_table_cell;
  gool::point corner{0, 0};
  // The halved start borders round down, 3 to 1 and 5 to 2, so the corner becomes 1 + 2 = 3 and 2
  // + 4 = 6.
  EXPECT_EQ(e->move_by(nullptr, corner, true), 6);
  EXPECT_EQ(point_text(corner), "3,6");
  s->display = style::display_block;
  gool::point delta{1, 1};
  // For a block the same call takes its point as a delta, adding 1,1 to the 3,6 that the table
  // cell step stored. This check therefore depends on running after that one.
  EXPECT_EQ(e->move_by(nullptr, delta, true), 7);
  EXPECT_EQ(point_text({d.x, d.y}), "4,7");
}

TEST(ElementGeometry, TransformsMapPointsBothWays) {
  struct {
    const char* name;
    gool::affine_matrix m;
  } cases[] = {
      {"rotation", {0.f, 1.f, -1.f, 0.f, 40, 7}},
      {"scale and shift", {2.f, 0.f, 0.f, 0.5f, -3, 11}},
      {"skew", {1.f, 0.f, 0.5f, 1.f, 0, 0}},
  };
  for (auto& c : cases) {
    handle<geo_element> e(new geo_element());
    give_layout(e.ptr(), block_style(), 10, 10);
    e->transformed = true;
    e->transform = c.m;
    for (gool::point p : {gool::point{0, 0}, gool::point{37, -12}, gool::point{500, 260}}) {
      // Mapping forward and then back should return to the start. A difference of one on each axis
      // is accepted, which leaves room for rounding along the way.
      gool::point back = e->apply_inverse_transform_to_point(nullptr, e->apply_transform_to_point(nullptr, p));
      EXPECT_LE(std::abs(back.x - p.x), 1) << c.name;
      EXPECT_LE(std::abs(back.y - p.y), 1) << c.name;
    }
  }
}

TEST(ElementGeometry, SingularTransformsLeaveThePointUnchanged) {
  // The determinants are 0, then 1 x 4 - 2 x 2 = 0, then about 1e-10. The last is not exactly
  // zero, so the inverse has to reject tiny determinants too instead of dividing by them. The
  // shift of 5,5 in the first matrix is not undone either.
  const gool::affine_matrix singular[] = {{0, 0, 0, 0, 5, 5}, {1, 2, 2, 4, 0, 0}, {1e-5f, 0, 0, 1e-5f, 0, 0}};
  for (const gool::affine_matrix& m : singular) {
    handle<geo_element> e(new geo_element());
    give_layout(e.ptr(), block_style(), 10, 10);
    e->transformed = true;
    e->transform = m;
    EXPECT_EQ(point_text(e->apply_inverse_transform_to_point(nullptr, {13, -4})), "13,-4");
    EXPECT_EQ(point_text(invert_affine_point(m, {13, -4})), "13,-4");
  }
}

// The 10 x 10 layout size does not enter the content rectangle, which stays empty until extents
// are recorded. Each axis then takes the larger value: max(80, 120) = 120 across, and 300 down.
TEST(ElementGeometry, ContentRectCoversTheMinContentSize) {
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), block_style(), 10, 10);
  EXPECT_EQ(e->get_content_rect(), (gool::rect{0, 0, 0, 0}));
  d.extent_width = 80, d.extent_height = 300;
  d.min_content_width = 120;
  EXPECT_EQ(e->get_content_rect(), (gool::rect{0, 0, 120, 300}));
}

// Margins of -99999 and 70000 do not fit in 16 bits, so a narrower sum would wrap. The left side
// adds 2 + 1 + 4 + 8 = 15 to its margin, and the inner extents are that 15 without the margin. Two
// INT32_MAX terms at the top must stop at INT32_MAX rather than overflow.
TEST(ElementExtents, AreSummedInThirtyTwoBits) {
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), block_style(), 10, 10);
  d.margins[0] = -99999;
  d.borders[0] = 2, d.inner_borders[0] = 1, d.paddings[0] = 4, d.inner_paddings[0] = 8;
  d.margins[2] = 70000, d.paddings[2] = 1;
  element::extents outer = e->outer_extents(), inner = e->inner_extents();
  EXPECT_EQ(outer.left, -99999 + 15);
  EXPECT_EQ(outer.right, 70001);
  EXPECT_EQ(inner.left, 15);
  d.margins[1] = INT32_MAX, d.paddings[1] = INT32_MAX;
  EXPECT_EQ(e->outer_extents().top, INT32_MAX);
}

// Content 100 x 60 with paddings 5, borders 3 and margins 7 on every side.
handle<geo_element> boxed_element(const handle<style>& s) {
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), s, 100, 60);
  // Measured outwards from the content box, the padding edge is then 5 away, the border edge 8 and
  // the margin edge 15.
  for (int side = 0; side < 4; ++side) d.paddings[side] = 5, d.borders[side] = 3, d.margins[side] = 7;
  return e;
}

TEST(ElementBoxes, ClipCodesNameTheirAreas) {
  const gool::rect border{-8, -8, 108, 68};
  struct {
    const char* name;
    int32_t clip;
    gool::rect background, foreground;
  } cases[] = {
      {"unset", style::unset, border, border},
      {"border-box", 0, border, border},
      {"padding-box", 1, {-5, -5, 105, 65}, {-5, -5, 105, 65}},
      {"margin-box", 2, {-15, -15, 115, 75}, {-15, -15, 115, 75}},
      {"content-box leaves the scrollbar out", 3, {0, 0, 90, 60}, {0, 0, 90, 60}},
      {"hit-margin-box: the outline box for the foreground", 4, border, {-12, -12, 112, 72}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handle<style> s = block_style();
    s->background.clip = s->foreground.clip = c.clip;
    // The hit margin is set in every row but shows only for code 4, where the foreground box
    // reaches 8 + 4 = 12 outwards while the background stays at the border box.
    for (length& l : s->hit_margin) l = css(u"4px");
    handle<geo_element> e = boxed_element(s);
    e->layout->scroll.vertical = new scrollbar();
    // The vertical scrollbar covers x from 90 to 100, so the content-box clip ends at 90. The
    // other codes ignore it.
    e->layout->scroll.vertical->box = {90, 0, 100, 60};
    EXPECT_EQ(e->background_clip_box(nullptr), c.background);
    EXPECT_EQ(e->foreground_clip_box(nullptr), c.foreground);
  }
}

// The reach starts at paddings plus borders, 5 + 3 = 8, and margins do not count. An outline of 2
// adds 4 + 30 + 1 = 35, giving 43, and an offset of 3 makes it 46.
TEST(ElementBoxes, EffectsExtentsReachFromTheContentToTheEffectsBox) {
  struct {
    const char* name;
    const char16_t* outline_width;
    const char16_t* outline_offset;
    int32_t reach;
  } cases[] = {
      {"no outline: paddings and borders", nullptr, nullptr, 8},
      {"an outline of 2 spreads by 2 x 2 + 30 + 1", u"2px", nullptr, 43},
      {"its offset adds to that", u"2px", u"3px", 46},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handle<style> s = block_style();
    if (c.outline_width) {
      s->outline_style = 1;
      s->outline_width = css(c.outline_width);
    }
    if (c.outline_offset) s->outline_offset = css(c.outline_offset);
    handle<geo_element> e = boxed_element(s);
    EXPECT_EQ(e->effects_extents(nullptr), (element::extents{c.reach, c.reach, c.reach, c.reach}));
  }
}

// An element without layout data reports an empty rectangle. The recorded 16-bit values come back
// unchanged, including a negative edge and 32767, the largest the type holds.
TEST(ElementBoxes, ForegroundImageBoxIsWhatPaintingRecorded) {
  handle<geo_element> bare(new geo_element());
  EXPECT_EQ(bare->foreground_image_box(nullptr), gool::rect{});
  handle<geo_element> e = boxed_element(block_style());
  const int16_t recorded[4] = {-4, 10, 32767, 40};
  std::copy(std::begin(recorded), std::end(recorded), e->layout->foreground_box);
  EXPECT_EQ(e->foreground_image_box(nullptr), (gool::rect{-4, 10, 32767, 40}));
}

}  // namespace
}  // namespace html
