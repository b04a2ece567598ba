/*
 * Calls the building methods of a path and compares what they emit, as text, with lists written by
 * hand. A recording_path collects one string per basic segment in calls, so each comparison covers
 * order as well as coordinates. The numbers are printed rounded, which lets quarter turns be
 * written as 1.571 and hides small float errors. State carries over between calls on one object:
 * the current point feeds the relative forms, and an open figure is joined with a line where a
 * closed one begins with a move.
 */
#include "gool/path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gool/testing/recording_path.h"

namespace gool {
namespace {

using testing::recording_path;
using calls = std::vector<std::string>;

constexpr float pi = 3.14159265f;

TEST(PathAddArc, SplitsTheSweepIntoQuarters) {
  struct row {
    const char* name;
    // At most four quarter turns are split off, and one last arc takes whatever remains, even
    // nothing: 2 pi leaves 0, 3 pi leaves 3.142, and -3 pi / 4 gives -1.571 and then -0.785.
    float start, sweep;
    bool figure_open;
    calls expected;
  } rows[] = {
      {"full turn: four quarters and an empty rest", 0, 2 * pi, false,
       {"move 10,0", "arc 0,0 r 10,10 from 0 sweep 1.571", "arc 0,0 r 10,10 from 1.571 sweep 1.571",
        "arc 0,0 r 10,10 from 3.142 sweep 1.571", "arc 0,0 r 10,10 from 4.712 sweep 1.571",
        "arc 0,0 r 10,10 from 6.283 sweep 0"}},
      {"negative three eighths", 0, -3 * pi / 4, false,
       {"move 10,0", "arc 0,0 r 10,10 from 0 sweep -1.571", "arc 0,0 r 10,10 from -1.571 sweep -0.785"}},
      {"open figure joins with a line", pi / 2, 0.5f, true, {"line 0,10", "arc 0,0 r 10,10 from 1.571 sweep 0.5"}},
      {"more than a full turn keeps at most four quarters", 0, 3 * pi, false,
       {"move 10,0", "arc 0,0 r 10,10 from 0 sweep 1.571", "arc 0,0 r 10,10 from 1.571 sweep 1.571",
        "arc 0,0 r 10,10 from 3.142 sweep 1.571", "arc 0,0 r 10,10 from 4.712 sweep 1.571",
        "arc 0,0 r 10,10 from 6.283 sweep 3.142"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    recording_path p;
    // Decides how the arc's first point is reached: by a line when a figure is open, by a move
    // otherwise.
    p.open = r.figure_open;
    p.add_arc({0, 0}, {10, 10}, r.start, r.sweep);
    EXPECT_EQ(p.calls, r.expected);
  }
}

TEST(PathAddArc, TinyRadiusAddsOnlyTheCentre) {
  recording_path p;
  p.add_arc({5, 6}, {0.000001f, 10}, 0, pi);
  // One radius near zero is enough to reduce the arc to its centre. This second call draws a line
  // because the first one left a figure open, so the order of the two matters.
  p.add_arc({7, 8}, {10, 0}, 0, pi);
  EXPECT_EQ(p.calls, (calls{"move 5,6", "line 7,8"}));
}

TEST(PathTangentArc, CanvasArcToConstruction) {
  struct row {
    const char* name;
    // For the right-angle corners the tangent points lie radius / tan(45 degrees) = 5 from p1.
    // Turning the other way puts the centre at (5, -5), and the arc starts at angle 1.571 with a
    // negative sweep. When p2 folds back along the same ray there is no finite tangent point, and
    // the expected end is a far but finite one.
    pointf from, p1, p2;
    float radius;
    calls expected;
  } rows[] = {
      // Along +x to (10,0), then down: the circle of radius 5 touches at (5,0) and (10,5).
      {"right-angle corner turning clockwise", {0, 0}, {10, 0}, {10, 10}, 5,
       {"move 0,0", "line 5,0", "arc 5,5 r 5,5 from 4.712 sweep 1.571"}},
      {"right-angle corner turning anticlockwise", {0, 0}, {10, 0}, {10, -10}, 5,
       {"move 0,0", "line 5,0", "arc 5,-5 r 5,5 from 1.571 sweep -1.571"}},
      {"point 1 between the current point and point 2", {0, 0}, {5, 5}, {10, 10}, 3, {"move 0,0", "line 5,5"}},
      {"point 2 back along the same ray reaches far", {0, 0}, {10, 0}, {5, 0}, 3, {"move 0,0", "line -65535,0"}},
      {"zero radius", {0, 0}, {10, 0}, {10, 10}, 0, {"move 0,0", "line 10,0"}},
      {"point 1 at the current point", {4, 4}, {4, 4}, {10, 10}, 2, {"move 4,4", "line 4,4"}},
      {"point 1 at point 2", {0, 0}, {4, 4}, {4, 4}, 2, {"move 0,0", "line 4,4"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    recording_path p;
    p.move_to(r.from);
    p.tangent_arc_to(r.p1, r.p2, r.radius);
    EXPECT_EQ(p.calls, r.expected);
  }
}

TEST(PathTangentArc, StartsAFigureAtTheOriginWhenNoneIsOpen) {
  recording_path p;
  p.tangent_arc_to({10, 0}, {10, 10}, 5);
  ASSERT_FALSE(p.calls.empty());
  EXPECT_EQ(p.calls.front(), "start 0,0");
}

// Collinear points whose computed cosine rounds just outside [-1, 1]: acos of it would be NaN
// and poison every later coordinate.
TEST(PathTangentArc, NearlyCollinearPointsStayFinite) {
  const float steps[] = {0.1f, 0.3f, 0.7f, 1.1f, 3.3f, 1e-3f, 12345.678f};
  for (float a : steps)
    for (float b : steps) {
      for (float sign : {-1.0f, 1.0f}) {
        SCOPED_TRACE(testing::num(a) + " " + testing::num(b) + " " + testing::num(sign));
        recording_path p;
        p.move_to({0, 0});
        // All points lie on y = 3x. With sign 1 the second point continues the line; with sign -1
        // it turns back, and for a equal to b it returns to the start.
        p.tangent_arc_to({a, a * 3}, {a + sign * b, (a + sign * b) * 3}, 2);
        for (const std::string& c : p.calls) EXPECT_EQ(c.find("nan"), std::string::npos) << c;
      }
    }
}

TEST(PathRoundedRect, CornersClockwiseFromTheTopLeft) {
  recording_path p;
  // The order is top left, top right, bottom right, bottom left. A corner's quarter turn goes
  // through the same splitting as add_arc, hence the empty arc after each one. The zero radius
  // gives no arc, only the line to the corner (110, 70).
  sizef radii[4] = {{2, 2}, {3, 4}, {0, 0}, {5, 5}};
  p.add_rounded_rect({10, 20}, {100, 50}, radii);
  EXPECT_EQ(p.calls, (calls{"move 12,20", "line 107,20", "arc 107,24 r 3,4 from -1.571 sweep 1.571",
                            "arc 107,24 r 3,4 from 0 sweep 0", "line 110,70", "line 15,70",
                            "arc 15,65 r 5,5 from 1.571 sweep 1.571", "arc 15,65 r 5,5 from 3.142 sweep 0",
                            "line 10,22", "arc 12,22 r 2,2 from 3.142 sweep 1.571",
                            "arc 12,22 r 2,2 from 4.712 sweep 0", "close"}));
}

TEST(PathSegments, RelativeAndAxisFormsStartFromTheCurrentPoint) {
  recording_path p;
  p.move_to({5, 5});
  p.line_to({1, 1}, true);
  p.horizontal_line_to(10, false);
  p.vertical_line_to(-4, true);
  p.horizontal_line_to(-3, true);
  p.vertical_line_to(20, false);
  // Moves the base for relative coordinates without recording anything, so the cubic's end (1, 2)
  // becomes 101,102.
  p.set_current_point({100, 100});  // no segment
  p.cubic_to({1, 2}, {3, 4}, {5, 6}, true);
  // The end point is the first argument: from 101,102 it is 111,102, with the control at 106,107.
  // Two thirds of the way from the start to that control is 104.333,105.333.
  p.quadratic_to({10, 0}, {5, 5}, true);
  p.move_to({-1, -1}, true);
  EXPECT_EQ(p.calls, (calls{"move 5,5", "line 6,6", "line 10,6", "line 10,2", "line 7,2", "line 7,20",
                            "cubic 101,102 103,104 105,106",
                            // raised to a cubic: controls two thirds of the way to the control point
                            "cubic 111,102 104.333,105.333 107.667,105.333", "move 110,101"}));
}

TEST(PathPolygons, PairIsTwoClosedEvenOddFigures) {
  pointf outer[] = {{0, 0}, {10, 0}, {10, 10}};
  pointf inner[] = {{2, 1}, {8, 1}, {8, 7}};
  recording_path p;
  // The fill rule is recorded first, which makes the inner triangle a hole whatever its direction.
  p.add_polygon_pair(tool::slice<pointf>(outer, 3), tool::slice<pointf>(inner, 3));
  EXPECT_EQ(p.calls, (calls{"even-odd", "start 0,0", "line 10,0", "line 10,10", "close", "move 2,1", "line 8,1",
                            "line 8,7", "close"}));
  recording_path q;
  // With an empty outer polygon the inner one must not appear on its own, and an empty single
  // polygon adds no figure either. Two points are enough for a closed figure.
  q.add_polygon_pair(tool::slice<pointf>(), tool::slice<pointf>(inner, 3));
  q.add_polygon(tool::slice<pointf>(), false);
  q.add_polygon(tool::slice<pointf>(inner, 2), false);
  EXPECT_EQ(q.calls, (calls{"non-zero", "start 2,1", "line 8,1", "close"}));
}

}  // namespace
}  // namespace gool
