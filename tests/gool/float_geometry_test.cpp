// Float rectangles with edges in either order: keypad points, anchoring, fitting into a
// container, and the distance from a point to a segment.
#include "gool/float_geometry.h"

#include <gtest/gtest.h>

namespace {

using gool::pointf;
using gool::rectf;

TEST(FloatGeometry, KeypadPointsAndAnchoring) {
  const rectf r{0, 0, 10, 20};
  struct code_case {
    int code;
    pointf point;  // point_of
    rectf moved;   // move_to the point (100, 100)
  } cases[] = {
      {7, {0, 0}, {100, 100, 110, 120}},   {5, {5, 10}, {95, 90, 105, 110}}, {3, {10, 20}, {90, 80, 100, 100}},
      {8, {5, 0}, {95, 100, 105, 120}},    {1, {0, 20}, {100, 80, 110, 100}}, {0, {0, 0}, {0, 0, 10, 20}},
      {10, {0, 0}, {0, 0, 10, 20}},
  };
  for (const code_case& c : cases) {
    EXPECT_EQ(gool::geom::point_of(r, c.code), c.point) << c.code;
    EXPECT_EQ(gool::geom::move_to(r, c.code, {100, 100}), c.moved) << c.code;
  }
  // A reversed rectangle keeps its signed extent where it is placed.
  EXPECT_EQ(gool::geom::move_to({10, 0, 0, 10}, 7, {0, 0}), (rectf{0, 0, -10, 10}));
}

TEST(FloatGeometry, FittingIntoAContainer) {
  const rectf box{0, 0, 100, 50};
  struct fit_case {
    rectf r, expected;
  } cases[] = {
      {{10, 10, 20, 20}, {10, 10, 20, 20}},    // inside: stays
      {{-5, -5, 5, 5}, {0, 0, 10, 10}},        // moved in from the top left
      {{95, 45, 115, 60}, {80, 35, 100, 50}},  // moved in from the bottom right
      {{20, 0, 320, 10}, {0, 0, 100, 10}},     // cut to the width, then moved in
      {{30, 0, 10, 10}, {30, 0, 10, 10}},      // reversed, its left inside: stays
  };
  for (const fit_case& c : cases)
    EXPECT_EQ(gool::geom::fit_into(c.r, box), c.expected) << c.r.left << "," << c.r.top;
}

TEST(FloatGeometry, DistanceToASegment) {
  struct segment_case {
    pointf a, b, p;
    float distance;
    pointf nearest;
  } cases[] = {
      {{0, 0}, {0, 0}, {3, 4}, 5, {0, 0}},       {{0, 0}, {10, 0}, {5, 5}, 5, {5, 0}},
      {{0, 0}, {10, 0}, {-3, 4}, 5, {0, 0}},     {{0, 0}, {10, 0}, {13, -4}, 5, {10, 0}},
  };
  for (const segment_case& c : cases) {
    gool::geom::segment_nearest n = gool::geom::segment_distance(c.a, c.b, c.p);
    EXPECT_FLOAT_EQ(n.distance, c.distance) << c.p.x << "," << c.p.y;
    EXPECT_EQ(n.nearest, c.nearest) << c.p.x << "," << c.p.y;
  }
}

}  // namespace
