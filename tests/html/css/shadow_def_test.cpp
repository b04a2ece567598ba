// Shadow lists compared for blending, and corner radii fitted to their box.
#include "html/css/shadow_def.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

namespace {

tool::handle<html::shadow_def> shadow_list(std::initializer_list<int32_t> kinds) {
  // link points at the empty handle where the next node goes, first head and then the next of the
  // node just made. The list keeps the given order without a special case for its first node, and
  // no kinds at all give a null handle.
  tool::handle<html::shadow_def> head, *link = &head;
  for (int32_t k : kinds) {
    *link = new html::shadow_def;
    (*link)->kind = k;
    link = &(*link)->next;
  }
  return head;
}

TEST(ShadowDefinitions, CompatibleListsShareKindsAndLength) {
  struct row {
    std::initializer_list<int32_t> a, b;
    bool compatible;
  } rows[] = {
      {{255}, {1}, false},
      {{255, 255}, {-1, 255}, true},  // 255 and -1 are both "not inset"
      {{255}, {255, 255}, false},
      {{255, 255}, {255}, false},
      {{1, 255}, {1, 255}, true},
      {{1, 255}, {1, 1}, false},
  };
  // The left list is dereferenced, so a row must name at least one kind for it.
  for (const row& r : rows) EXPECT_EQ(shadow_list(r.a)->is_compatible(*shadow_list(r.b)), r.compatible);
  EXPECT_EQ(html::shadow_def::none(), html::shadow_def::none());
  EXPECT_EQ(html::shadow_def::none()->kind, 255);
  EXPECT_EQ(html::shadow_def::none()->color, gool::color_unset);
  EXPECT_TRUE(html::shadow_def::none()->is_of_type(html::shadow_def::type_id()));
}

// The smallest ratio of a side to the sum of its two radii scales all the corners. With radii of
// 60 in a 100 by 50 box the ratios are 100/120 and 50/120; the second wins and 60 becomes 25.
// Radii that already fit stay as they are, and sums beyond 32 bits must still scale properly.
TEST(CornerRadii, ShrinkByOneFactorToFit) {
  using R = html::corner_radius;
  struct row {
    gool::size box;
    R in[4], out[4];
  } rows[] = {
      {{100, 50}, {{60, 60}, {60, 60}, {60, 60}, {60, 60}}, {{25, 25}, {25, 25}, {25, 25}, {25, 25}}},
      {{100, 50}, {{10, 5}, {20, 5}, {0, 0}, {0, 0}}, {{10, 5}, {20, 5}, {0, 0}, {0, 0}}},
      {{100, 50}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {{100, 100}, {{150, 0}, {50, 0}, {0, 0}, {0, 0}}, {{75, 0}, {25, 0}, {0, 0}, {0, 0}}},
      {{10, 10}, {{INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}}, {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
      {{INT_MAX, 10}, {{-1, 0}, {0, 0}, {0, 0}, {0, 0}}, {{INT_MAX, 0}, {0, 0}, {0, 0}, {0, 0}}},  // saturates
  };
  for (const row& r : rows) {
    // The fitting writes to its arguments, so it works on a copy of the row.
    R c[4] = {r.in[0], r.in[1], r.in[2], r.in[3]};
    html::fit_corner_radii(r.box, c[0], c[1], c[2], c[3]);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(c[i].x, r.out[i].x) << r.box.width << "x" << r.box.height << " corner " << i;
      EXPECT_EQ(c[i].y, r.out[i].y) << r.box.width << "x" << r.box.height << " corner " << i;
    }
  }
}

}  // namespace
