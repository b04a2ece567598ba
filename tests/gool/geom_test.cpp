/*
 * Checks the arithmetic of rectangles with exclusive right and bottom edges: extent, emptiness,
 * union, intersection, placing by a keypad code and fitting into an area. Each test walks a table
 * of literal rectangles and compares whole results, so the exact coordinates of an empty result
 * count too. Methods that change a rectangle in place run on a copy of the table's entry. The
 * coordinate-limit test chains two operations, fitting the rectangle that placing has just
 * produced.
 */
#include "gool/geom.h"

#include <gtest/gtest.h>

#include <ostream>

namespace gool::geom {
// Lets gtest print the edges of a rectangle in traces. It sits in gool::geom so that
// argument-dependent lookup finds it from inside gtest's templates.
template <class T>
std::ostream& operator<<(std::ostream& out, const rect_t<T>& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace gool::geom

namespace {

using gool::rect;

// Extents are plain differences and may be negative: {5, 5, 1, 9} has width 1 - 5 = -4. One extent
// of zero or less is enough to make a rectangle empty.
TEST(Geom, rect_extent_and_emptiness) {
  struct {
    rect r;
    int width, height;
    bool empty;
  } cases[] = {
      {{0, 0, 10, 5}, 10, 5, false},
      {{-4, -4, -1, 2}, 3, 6, false},
      {{3, 0, 3, 5}, 0, 5, true},  // right is exclusive: no column
      {{0, 7, 10, 7}, 10, 0, true},
      {{5, 5, 1, 9}, -4, 4, true},  // reversed edges
      {{}, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r);
    EXPECT_EQ(c.r.width(), c.width);
    EXPECT_EQ(c.r.height(), c.height);
    EXPECT_EQ(c.r.is_empty(), c.empty);
  }
}

// An empty operand must not stretch the result: {-50, -50, -50, 100} has width 0, so its -50 edges
// are ignored. An empty receiver takes the other rectangle as it is, even when that one is empty
// as well. Disjoint rectangles give their bounding box, gap included.
TEST(Geom, rect_unite) {
  struct {
    const char* name;
    rect self, other, expected;
  } cases[] = {
      {"both empty: the second is copied", {0, 0, 0, 0}, {5, 6, 5, 9}, {5, 6, 5, 9}},
      {"empty this takes the other", {9, 9, 1, 1}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"an empty other changes nothing", {1, 2, 3, 4}, {-50, -50, -50, 100}, {1, 2, 3, 4}},
      {"overlapping", {0, 0, 10, 10}, {5, -5, 15, 5}, {0, -5, 15, 10}},
      {"disjoint", {0, 0, 1, 1}, {20, 30, 21, 31}, {0, 0, 21, 31}},
      {"inside", {0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    rect r = c.self;
    r.unite(c.other);
    EXPECT_EQ(r, c.expected) << c.name;
  }

  // These fractions are exact in binary, so comparing with == needs no tolerance.
  gool::rectf f{0.5f, 0.5f, 1.5f, 1.5f};
  f.unite({1.0f, -2.25f, 4.0f, 1.0f});
  EXPECT_EQ(f, (gool::rectf{0.5f, -2.25f, 4.0f, 1.5f})) << "float rectangles unite the same way";
}

// The result takes the larger left and top and the smaller right and bottom, without tidying up.
// Disjoint inputs therefore give reversed edges, such as left 20 and right 1, and callers must
// test is_empty() rather than compare with {0, 0, 0, 0}.
TEST(Geom, rect_intersection) {
  struct {
    const char* name;
    rect a, b, expected;
  } cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, -5, 15, 5}, {5, 0, 10, 5}},
      {"inside", {0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}},
      {"disjoint is empty", {0, 0, 1, 1}, {20, 30, 21, 31}, {20, 30, 1, 1}},
      {"touching edges is empty", {0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.intersection(c.b), c.expected) << c.name;
    EXPECT_EQ(c.b.intersection(c.a), c.expected) << c.name << ", either way round";
    EXPECT_EQ(c.a.intersection(c.b).is_empty(), c.expected.is_empty()) << c.name;
  }
}

// Putting the top-left corner at INT32_MAX would push the right edge 40 past the range, so the
// rectangle is shifted back until right equals INT32_MAX and its size survives.
TEST(Geom, rect_moves_keep_their_size_at_the_coordinate_limits) {
  struct {
    const char* name;
    rect r;
    gool::point at;
    int code;
    rect expected;
  } cases[] = {
      {"top-left at the largest point", {0, 0, 40, 20}, {INT32_MAX, INT32_MAX}, 7, {INT32_MAX - 40, INT32_MAX - 20, INT32_MAX, INT32_MAX}},
      {"bottom-right at the smallest point", {0, 0, 40, 20}, {INT32_MIN, INT32_MIN}, 3, {INT32_MIN, INT32_MIN, INT32_MIN + 40, INT32_MIN + 20}},
      {"centre within range", {0, 0, 40, 20}, {100, 100}, 5, {80, 90, 120, 110}},
  };
  for (const auto& c : cases) {
    rect r = c.r;
    r.place_at(c.at, c.code);
    EXPECT_EQ(r, c.expected) << c.name;
    // Fitting then brings the whole rectangle into an area.
    r.fit_into({0, 0, 1920, 1040});
    // Moving left from INT32_MIN to 0 is a distance of 2^31, one more than an int holds, so
    // fitting must cope with shifts that wide.
    EXPECT_EQ(r.width(), 40) << c.name;
    EXPECT_TRUE(r.left >= 0 && r.right <= 1920 && r.top >= 0 && r.bottom <= 1040) << c.name;
  }
}

// The keypad points of a rectangle, and placing by them: codes outside 1-9 give (0, 0) and do
// not move; a placed rectangle's left/top follow only the point and the size (halves rounded
// toward zero), wherever the rectangle was before.
TEST(Geom, rect_anchor_points_and_placing_by_code) {
  // Width 5 and height 11 give the centre 10 + 5 / 2 = 12 and 20 + 11 / 2 = 25.
  const rect r{10, 20, 15, 31};
  struct {
    int code;
    gool::point anchor;
  } points[] = {{1, {10, 31}}, {2, {12, 31}}, {3, {15, 31}}, {4, {10, 25}}, {5, {12, 25}}, {6, {15, 25}},
                {7, {10, 20}}, {8, {12, 20}}, {9, {15, 20}}, {0, {0, 0}},   {10, {0, 0}},  {-5, {0, 0}}};
  for (const auto& c : points) {
    EXPECT_EQ(r.anchor_point(c.code).x, c.anchor.x) << c.code;
    EXPECT_EQ(r.anchor_point(c.code).y, c.anchor.y) << c.code;
  }
  EXPECT_EQ((rect{0, 0, 5, 5}).anchor_point(5).x, 2);
  EXPECT_EQ((rect{0, 0, 5, 5}).anchor_point(5).y, 2);

  // The negative starts guard the rounding. For {-2001, -1001, -1996, -994}, (left + right) / 2
  // truncates to -1998, while left + 5 / 2 is -1999; a shift based on the first would put left at
  // 97 instead of 98.
  struct {
    const char* name;
    rect from;
    int code;
    rect expected;
  } places[] = {
      {"centre, odd sizes", {0, 0, 5, 7}, 5, {98, 197, 103, 204}},
      {"centre from negative coordinates", {-2001, -1001, -1996, -994}, 5, {98, 197, 103, 204}},
      {"bottom-centre from negative coordinates", {-9, -9, -4, -2}, 2, {98, 193, 103, 200}},
      {"top-right", {-9, -9, -4, -2}, 9, {95, 200, 100, 207}},
      {"code 0 does not move", {-9, -9, -4, -2}, 0, {-9, -9, -4, -2}},
      {"code 10 does not move", {3, 4, 8, 11}, 10, {3, 4, 8, 11}},
  };
  for (const auto& c : places) {
    rect placed = c.from;
    placed.place_at({100, 200}, c.code);
    EXPECT_EQ(placed, c.expected) << c.name;
  }
}

// A side longer than the area is cut first, then the rectangle is moved the least distance that
// brings it inside. {1900, 1030, 1950, 1060} keeps its 50 x 30 and ends flush with the far edges
// at {1870, 1010, 1920, 1040}.
TEST(Geom, rect_fit_into_cuts_and_moves) {
  struct {
    const char* name;
    rect r, area, expected;
  } cases[] = {
      {"wider than the area: cut, left edges aligned", {-50, 10, 3000, 40}, {0, 0, 1920, 1040}, {0, 10, 1920, 40}},
      {"taller than the area", {10, 500, 40, 2000}, {0, 0, 1920, 1040}, {10, 0, 40, 1040}},
      {"past the far edges", {1900, 1030, 1950, 1060}, {0, 0, 1920, 1040}, {1870, 1010, 1920, 1040}},
      {"on a monitor at negative coordinates", {-100, -10, 0, 90}, {-2560, -1440, 0, -40}, {-100, -140, 0, -40}},
      {"inside stays", {5, 5, 10, 10}, {0, 0, 1920, 1040}, {5, 5, 10, 10}},
  };
  for (const auto& c : cases) {
    rect r = c.r;
    r.fit_into(c.area);
    EXPECT_EQ(r, c.expected) << c.name;
  }
}

}  // namespace
