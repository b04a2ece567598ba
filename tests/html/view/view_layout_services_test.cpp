// The view's services to line layout and painting: spans left free beside a block's floats,
// floats placed through the view, and the repaint of an element's area cut by clipping
// ancestors.
#include <gtest/gtest.h>

#include <vector>

#include "../dom/geometry_fixture.h"
#include "html/layout/layout_data.h"
#include "html/view/view.h"

namespace html {
namespace {

using geometry_fixture::block_style;
using geometry_fixture::child_of;
using geometry_fixture::geo_element;
using geometry_fixture::give_layout;
using tool::handle;

// Floats that narrow the block to (20, 150) above y 50, and record where floats are placed.
class banded_floats : public floats_ctx {
public:
  // From y 50 on, the default span stands for "not narrowed": the tests expect the element's full
  // width there.
  float_span free_span(int32_t y) override { return y < 50 ? float_span{20, 150} : float_span{}; }
  void place_left_float(view*, int32_t y, element*) override { placed.push_back(y); }
  // The negative sign tells right floats from left ones in the same list.
  void place_right_float(view*, int32_t y, element*) override { placed.push_back(-y); }
  std::vector<int32_t> placed;
};

class update_recording_view : public view {
public:
  // Repaint requests are only recorded here; the base class is not called.
  void update_rect(const gool::rect& r) override { updates.push_back(r); }
  std::vector<gool::rect> updates;
};

struct FloatSpans : ::testing::Test {
  void SetUp() override {
    give_layout(block.ptr(), block_style(), 300, 200);
    para = child_of(block.ptr());
    give_layout(para.ptr(), block_style(), 200, 100);
    // The offset (10, 30) differs in x and y, so a missed or swapped translation between para and
    // block shows up in the results.
    para->layout->x = 10;
    para->layout->y = 30;
    // The view's float calls take their floats from this block, so they must translate between its
    // coordinates and para's.
    v->floats_cache = block.ptr();
  }
  handle<update_recording_view> v{new update_recording_view()};
  handle<geo_element> block{new geo_element()};
  handle<geo_element> para;
};

TEST_F(FloatSpans, FreeSpanIsTheBlocksBandInTheElementsCoordinatesWithinItsOwnSpan) {
  // No floats context: the element's own content span.
  float_span own = v->get_float_free_span(para.ptr(), 0);
  EXPECT_EQ(own.left, 0);
  EXPECT_EQ(own.right, 200);
  handle<banded_floats> floats(new banded_floats());
  block->layout->floats = floats.ptr();
  struct {
    // y 19 in para is 19 + 30 = 49 in the block, still inside the band, whose edges 20 and 150
    // become 10 and 140 after subtracting x 10. y 20 is 50 in the block, past the band, so the
    // whole span 0 to 200 is free.
    int32_t y, left, right;
  } cases[] = {{0, 10, 140}, {19, 10, 140}, {20, 0, 200}, {90, 0, 200}};
  for (auto& c : cases) {
    float_span s = v->get_float_free_span(para.ptr(), c.y);
    EXPECT_EQ(s.left, c.left) << c.y;
    EXPECT_EQ(s.right, c.right) << c.y;
  }
}

TEST_F(FloatSpans, PlacingAFloatMakesTheContextAndPlacesInBlockCoordinates) {
  float_span s = v->place_left_float(child_of(para.ptr()).ptr(), 5, para.ptr());
  // The block had no floats context before; the first placement creates it.
  EXPECT_NE(block->layout->floats, nullptr);
  EXPECT_EQ(s.right, 200);
  handle<banded_floats> floats(new banded_floats());
  block->layout->floats = floats.ptr();
  s = v->place_right_float(child_of(para.ptr()).ptr(), 5, para.ptr());
  // 5 in para is 35 in the block, negative for a right float. The returned span is back in para's
  // coordinates.
  EXPECT_EQ(floats->placed, std::vector<int32_t>{-35});
  EXPECT_EQ(s.left, 10);
  EXPECT_EQ(s.right, 140);
}

TEST_F(FloatSpans, RefreshIsCutByAClippingAncestorAndSkipsHiddenElements) {
  block->used_style->overflow_y = style::overflow_hidden;
  handle<geo_element> low = child_of(block.ptr());
  give_layout(low.ptr(), block_style(), 50, 50);
  low->layout->x = 40;
  low->layout->y = 180;
  v->refresh_element_area(low.ptr(), {});
  ASSERT_EQ(v->updates.size(), 1u);
  // The element would reach down to 180 + 50 = 230, but the block is 200 high and clips it there.
  // An empty rectangle asks for the whole element.
  EXPECT_EQ(v->updates[0], (gool::rect{40, 180, 90, 200}));
  v->refresh_element_area(low.ptr(), {5, 5, 10, 10});
  ASSERT_EQ(v->updates.size(), 2u);
  // A given part is relative to the element: 5 + 40 = 45 and 5 + 180 = 185. It lies inside the
  // clip, so nothing is cut.
  EXPECT_EQ(v->updates[1], (gool::rect{45, 185, 50, 190}));
  low->used_style->visibility = style::hidden;
  v->refresh_element_area(low.ptr(), {});
  EXPECT_EQ(v->updates.size(), 2u);
}

}  // namespace
}  // namespace html
