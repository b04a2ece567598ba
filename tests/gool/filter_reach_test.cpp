// The reach of filter chains: how far blur and shadows carry ink per side, in order, bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gool/filter_reach.h"

namespace {

// Each chain runs on a fresh filter_reach, and steps build on the reach left by earlier ones.
// After blur(1) gives 3 per side, a shadow 4 to the right makes the right side 3 + 4 = 7, while
// the left keeps the blur's 3. In the huge case each blur adds 750; the shadow's offset and spread
// cancel at the top and right, leaving 3 * 750 = 2250.
TEST(FilterReach, SidesOfChains) {
  struct row {
    const char* name;
    std::function<void(gool::filter_reach&)> chain;
    gool::rect sides;
  } rows[] = {
      {"nothing", [](gool::filter_reach&) {}, {0, 0, 0, 0}},
      {"colour effects reach nowhere", [](gool::filter_reach& r) { r.sepia(1), r.invert(1), r.opacity(0.5f); }, {0, 0, 0, 0}},
      {"blur: three deviations", [](gool::filter_reach& r) { r.blur(2); }, {6, 6, 6, 6}},
      {"shadow right and up", [](gool::filter_reach& r) { r.drop_shadow(10, -5, 0, 0, 0); }, {0, 5, 10, 0}},
      {"shadow with blur and spread", [](gool::filter_reach& r) { r.drop_shadow(0, 0, 1, 2, 0); }, {5, 5, 5, 5}},
      {"a shrunk shadow stays inside", [](gool::filter_reach& r) { r.drop_shadow(1, 0, 0, -5, 0); }, {0, 0, 0, 0}},
      {"a shadow of a blur carries the blur", [](gool::filter_reach& r) { r.blur(1), r.drop_shadow(4, 0, 0, 0, 0); },
       {3, 3, 7, 3}},
      {"a blur of a shadow blurs both", [](gool::filter_reach& r) { r.drop_shadow(4, 0, 0, 0, 0), r.blur(1); }, {3, 3, 7, 3}},
      {"not finite counts as nothing",
       [](gool::filter_reach& r) { r.blur(NAN), r.drop_shadow(INFINITY, -INFINITY, NAN, NAN, 0); }, {0, 0, 0, 0}},
      {"a blur reaches no further than its largest deviation", [](gool::filter_reach& r) { r.blur(10000); },
       {750, 750, 750, 750}},
      {"huge values stop at a bitmap side",
       [](gool::filter_reach& r) { r.blur(1e30f), r.drop_shadow(-1e30f, 1e30f, 1e30f, 1e30f, 0), r.blur(1e9f); },
       {16384, 2250, 2250, 16384}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    gool::filter_reach reach;
    r.chain(reach);
    EXPECT_EQ(reach.sides(), r.sides);
    // The rectangle holds four distances, not edges, so its own is_empty() would call {6, 6, 6, 6}
    // empty; hence the comparison with all zeros.
    EXPECT_EQ(reach.is_empty(), r.sides == gool::rect{});
  }
}

TEST(FilterReach, GrowingSaturatesAtTheEnds) {
  gool::rect sides{5, 6, 7, 8};
  EXPECT_EQ(gool::grown_by_sides({10, 10, 20, 20}, sides), (gool::rect{5, 4, 27, 28}));
  // Left would be INT32_MIN - 4 and right INT32_MAX + 6, so both stop at the limit while top and
  // bottom grow normally.
  EXPECT_EQ(gool::grown_by_sides({INT32_MIN + 1, 0, INT32_MAX - 1, 1}, sides), (gool::rect{INT32_MIN, -6, INT32_MAX, 9}));
}

}  // namespace
