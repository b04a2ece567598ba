/*
 * Checks how linear, radial and solid brushes compare, hash, report their type and draw. Pairs of
 * separately built brushes are run through equals, and a pair that counts as equal must also hash
 * alike. A gradient brush keeps the hash from its first get_hash call, so stops and transform have
 * to be in place before that call. Drawing is checked through a recording graphics object that
 * logs each fill or stroke as text.
 */
#include "gool/brush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gool/testing/recording_graphics.h"

namespace gool {
namespace {

// Positive infinity marks a stop that was given no position. The equality table expects such a
// stop to compare and hash like one at position 0.
constexpr float unset = std::numeric_limits<float>::infinity();

// Stops go in by list order and nothing here asks for the hash, so callers get a brush that is
// complete before its first get_hash. Without a matrix the brush gets affine_matrix{}, the value a
// fresh linear brush also reports.
tool::handle<linear_brush> make_linear(pointf a, pointf b, std::initializer_list<color_stop> stops, affine_matrix m = {}) {
  tool::handle<linear_brush> br = new linear_brush(a, b);
  for (const color_stop& s : stops) br->stops().push(s);
  br->set_transform(m);
  return br;
}

TEST(GradientBrush, Equality) {
  const float nan = std::nanf("");
  // The handles a and b of a row point to two separate objects, so a true result can only come
  // from comparing contents, not addresses.
  struct row {
    const char* name;
    tool::handle<linear_brush> a, b;
    bool equal;
  } rows[] = {
      {"same points and stops", make_linear({0, 0}, {10, 0}, {{0xFF0000FF, 0}, {0xFFFFFFFF, 1}}),
       make_linear({0, 0}, {10, 0}, {{0xFF0000FF, 0}, {0xFFFFFFFF, 1}}), true},
      {"transform entry within 1e-7", make_linear({0, 0}, {1, 1}, {}, {1, 0, 0, 1, 0, 0}),
       make_linear({0, 0}, {1, 1}, {}, {1, 0, 0, 1, 1e-8f, 0}), true},
      {"transform entry off by 1e-6", make_linear({0, 0}, {1, 1}, {}, {1, 0, 0, 1, 0, 0}),
       make_linear({0, 0}, {1, 1}, {}, {1, 0, 0, 1, 1e-6f, 0}), false},
      {"unset stop position counts as 0", make_linear({0, 0}, {1, 1}, {{0xFF000000, unset}}),
       make_linear({0, 0}, {1, 1}, {{0xFF000000, 0}}), true},
      {"different stop colour", make_linear({0, 0}, {1, 1}, {{0xFF000000, 0}}),
       make_linear({0, 0}, {1, 1}, {{0xFE000000, 0}}), false},
      {"different stop count", make_linear({0, 0}, {1, 1}, {{0xFF000000, 0}}),
       make_linear({0, 0}, {1, 1}, {{0xFF000000, 0}, {0xFF000000, 0}}), false},
      {"different point", make_linear({0, 0}, {1, 1}, {}), make_linear({0, 0}, {1, 2}, {}), false},
      {"NaN geometry is unequal even to itself", make_linear({nan, 0}, {1, 1}, {}), make_linear({nan, 0}, {1, 1}, {}), false},
      {"negative zero equals zero", make_linear({-0.0f, 0}, {1, 1}, {{0xFF000000, -0.0f}}),
       make_linear({0, 0}, {1, 1}, {{0xFF000000, 0}}), true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both directions are tried because each call runs the equals of a different object, and the
    // relation has to be symmetric.
    EXPECT_EQ(r.a->equals(r.b.ptr()), r.equal);
    EXPECT_EQ(r.b->equals(r.a.ptr()), r.equal);
    // Equal brushes key one cache entry.
    if (r.equal) {
      // Unequal brushes may share a hash, so only equal pairs are checked. The negative zero row
      // shows what this demands: -0.0f and 0.0f compare equal but differ in their sign bit, so
      // hashing the raw bits would split the pair. The same goes for the transform entries 0 and
      // 1e-8.
      EXPECT_EQ(r.a->get_hash(), r.b->get_hash());
    }
  }
}

TEST(GradientBrush, LinearAndRadialNeverEqual) {
  // The first four numbers repeat the coordinates of the linear brush and the last two are zero,
  // so the numbers alone give little to tell the two brushes apart.
  const float numbers[6] = {0, 0, 1, 1, 0, 0};
  tool::handle<radial_brush> radial = new radial_brush(numbers);
  tool::handle<linear_brush> linear = make_linear({0, 0}, {1, 1}, {});
  EXPECT_FALSE(radial->equals(linear.ptr()));
  EXPECT_FALSE(linear->equals(radial.ptr()));
  EXPECT_NE(radial->get_hash(), linear->get_hash());
}

TEST(GradientBrush, HashIsComputedOnce) {
  tool::handle<linear_brush> br = make_linear({0, 0}, {1, 1}, {{0xFF000000, 0}});
  uint32_t first = br->get_hash();
  // The brush changes after it was hashed, yet the hash must stay. A brush already used as a key
  // therefore keeps its key, but no longer matches a new brush with the same contents.
  br->stops().push({0xFFFFFFFF, 1});
  EXPECT_EQ(br->get_hash(), first);
  // A new brush with the same two stops hashes differently. This shows that the second stop does
  // count, and that the value above stayed because it was kept.
  EXPECT_NE(make_linear({0, 0}, {1, 1}, {{0xFF000000, 0}, {0xFFFFFFFF, 1}})->get_hash(), first);
}

TEST(GradientBrush, TypeIdentityAndSurfaceCalls) {
  const float numbers[6] = {};
  tool::handle<radial_brush> radial = new radial_brush(numbers);
  tool::handle<linear_brush> linear = new linear_brush;
  EXPECT_EQ(linear->get_type(), brush::linear);
  EXPECT_EQ(radial->get_type(), brush::radial);
  EXPECT_TRUE(linear->is_gradient());
  EXPECT_EQ(linear->get_type_name(), tool::chars("[native x-object]"));
  // Both gradient kinds share one type id, so code that must tell linear from radial has to ask
  // get_type.
  EXPECT_EQ(linear->get_type_id(), radial->get_type_id());
  EXPECT_EQ(linear->get_transform(), affine_matrix{});

  testing::recording_graphics g;
  linear->apply_as_fill(&g);
  linear->apply_as_stroke(&g);
  radial->apply_as_fill(&g);
  radial->apply_as_stroke(&g);
  // The recorder adds one string per call, so this comparison checks the kind of brush, fill
  // against stroke, and the order at once.
  EXPECT_EQ(g.calls, (std::vector<std::string>{"fill linear", "stroke linear", "fill radial", "stroke radial"}));
}

}  // namespace
}  // namespace gool

namespace gool {
namespace {

TEST(SolidBrush, EqualColoursAreEqualBrushesThatHashAlike) {
  tool::handle<solid_brush> a = new solid_brush(0x80FF0000), b = new solid_brush(0x80FF0000);
  tool::handle<solid_brush> other_alpha = new solid_brush(0x81FF0000);
  EXPECT_TRUE(a->equals(b.ptr()));
  EXPECT_EQ(a->get_hash(), b->get_hash());
  // The type plus the packed colour: 255 - alpha on top, then blue, green, red.
  EXPECT_EQ(a->get_hash(), 1u + 0x7F0000FFu);
  // One step of alpha, 0x81 against 0x80, is enough to make two solid brushes unequal.
  EXPECT_FALSE(a->equals(other_alpha.ptr()));
  // A null argument is an accepted input and simply compares unequal.
  EXPECT_FALSE(a->equals(nullptr));
  // The only stop of this gradient has the colour of the solid brush, but brushes of different
  // kinds stay unequal from either side.
  tool::handle<linear_brush> linear = make_linear({0, 0}, {1, 1}, {{0x80FF0000, 0}});
  EXPECT_FALSE(a->equals(linear.ptr()));
  EXPECT_FALSE(linear->equals(a.ptr()));
  EXPECT_EQ(a->get_type(), brush::solid);
  EXPECT_FALSE(a->is_gradient());
  EXPECT_EQ(a->get_transform(), affine_matrix{});
}

}  // namespace
}  // namespace gool
