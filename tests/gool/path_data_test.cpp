// Path data read into a path: commands, box-relative coordinates, fractions, bracketed sums,
// syntax errors and arcs as cubic segments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gool/path.h"
#include "gool/testing/recording_path.h"

namespace gool {
namespace {

using testing::recording_path;
using calls = std::vector<std::string>;

TEST(PathData, Cases) {
  struct row {
    const char* data;
    size box;
    // What parse_box_path returns: true for the rows with fractions, closed bracketed sums or an
    // E. A plain negative coordinate counts from the far side of a box with a size, so -10 in 100
    // x 50 becomes 90 or 40, yet the result stays false.
    bool box_dependent;
    // A cubic is recorded with its end point first, then its two controls. S mirrors the last
    // control, (3, 4) about (5, 6), into (7, 8).
    calls expected;
  } rows[] = {
      {"M10 10 20 20", {0, 0}, false, {"move 10,10", "line 20,20"}},
      {"m10 10 20 20", {0, 0}, false, {"move 10,10", "line 30,30"}},
      {"M-10 -10", {100, 50}, false, {"move 90,40"}},
      {"M-10 -10", {0, 0}, false, {"move -10,-10"}},
      {"M0.5* 0.5*", {100, 50}, true, {"move 50,25"}},
      {"M0.5*y 0", {100, 50}, true, {"move 25,0"}},
      {"M(100 - 10) 0", {100, 50}, true, {"move 90,0"}},
      {"M(10 + (2 - 1) - 1) 0", {0, 0}, true, {"move 10,0"}},
      {"M0 0 L10", {0, 0}, false, {"move 0,0"}},
      {"M0 0 L(10 * 2) 0", {0, 0}, false, {"move 0,0"}},
      {"10 10 L20 20", {0, 0}, false, {}},
      {"M0 0 10 0 Z 10 10", {0, 0}, false, {"move 0,0", "line 10,0", "close", "move 10,10"}},
      {"M5 5 h10 v10 H0 V-1", {0, 20}, false, {"move 5,5", "line 15,5", "line 15,15", "line 0,15", "line 0,19"}},
      {"M0 0 C1 2 3 4 5 6 S9 9 10 10", {0, 0}, false, {"move 0,0", "cubic 5,6 1,2 3,4", "cubic 10,10 7,8 9,9"}},
      {"M0 0 Q3 3 6 0", {0, 0}, false, {"move 0,0", "cubic 6,0 2,2 4,2"}},
      {"M0 0 A5 5 0 0 1 0 0", {0, 0}, false, {"move 0,0"}},
      {"M0 0 A0 5 0 0 1 10 0", {0, 0}, false, {"move 0,0", "line 10,0"}},
      {"E M0 0", {0, 0}, true, {"move 0,0"}},
      {"M0 0 E 5", {0, 0}, true, {"move 0,0"}},
      {"M((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1", {0, 0}, false, {}},
      {"M1e2,-1.5e1 .5.5", {0, 0}, false, {"move 100,-15", "line 0.5,0.5"}},
  };
  for (const row& r : rows) {
    recording_path p;
    // Expected lists never contain this entry, so parsing must clear earlier calls even when the
    // data yields nothing.
    p.calls.push_back("stale");
    EXPECT_EQ(p.parse_box_path(r.data, r.box, {0, 0}), r.box_dependent) << r.data;
    EXPECT_EQ(p.calls, r.expected) << r.data;
  }
}

TEST(PathData, OriginMovesAbsolutePointsOnly) {
  recording_path p;
  p.parse_box_path("M1 1 l2 2", {0, 0}, {10, 20});
  // The origin turns 1,1 into 11,21; the relative 2,2 is added to that point without the origin.
  EXPECT_EQ(p.calls, (calls{"move 11,21", "line 13,23"}));
}

TEST(PathData, ArcsBecomeQuarterTurnSegments) {
  struct row {
    const char* data;
    size_t cubics;
  } rows[] = {
      {"M10 0 A10 10 0 0 1 7.0710678 7.0710678", 1},  // 45 degrees
      {"M10 0 A10 10 0 0 1 -10 0", 3},                 // a half turn counts trunc(pi / (pi/2)) + 1
      {"M10 0 A1 1 0 0 1 -10 0", 3},                   // radii too small grow to reach
  };
  for (const row& r : rows) {
    recording_path p;
    p.parse_box_path(r.data, {0, 0}, {0, 0});
    // One more than the cubics, for the leading move.
    ASSERT_EQ(p.calls.size(), r.cubics + 1) << r.data;
    EXPECT_EQ(p.calls.back().rfind("cubic ", 0), 0u) << r.data;
  }
  recording_path half;
  half.parse_box_path("M10 0 A10 10 0 0 1 -10 0", {0, 0}, {0, 0});
  // Thirteen characters cover the end point and the sign of the first control's x. That shows
  // which way the last segment bends without fixing its digits.
  EXPECT_EQ(half.calls.back().substr(0, 13), "cubic -10,0 -") << half.calls.back();
}

}  // namespace
}  // namespace gool
