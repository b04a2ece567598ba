// Transform lists as wholes: neutral lists, copies, shape and equality, a null list included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "html/css/transform.h"
#include "html/style/style_objects.h"

namespace {

using html::transform_t;
using html::transforms;

// A list from a compact description: "t" translate(5px,0), "r" rotate(0.5rad), "s" scale(2),
// "k" skew(0.1rad,0), "m" a shifted matrix; upper case the class's default.
tool::handle<transforms> transform_list_of(const std::string& spec) {
  tool::handle<transforms> out = new transforms;
  for (char c : spec) {
    bool neutral = std::isupper(static_cast<unsigned char>(c));
    tool::handle<transform_t> item;
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 't': {
        auto* t = new html::x_translation;
        if (!neutral) t->x = html::length::make_ppx(5);
        item = t;
        break;
      }
      case 'r': {
        auto* r = new html::x_rotation;
        if (!neutral) r->angle = 0.5f;
        item = r;
        break;
      }
      case 's': {
        auto* s = new html::x_scaling;
        if (!neutral) s->sx = s->sy = 2;
        item = s;
        break;
      }
      case 'k': {
        auto* k = new html::x_skew;
        if (!neutral) k->ax = 0.1f;
        item = k;
        break;
      }
      default: {
        auto* m = new html::x_matrix;
        if (!neutral) m->values = {1, 0, 0, 1, 3, 4};
        item = m;
      }
    }
    out->items.push(item);
  }
  return out;
}

TEST(TransformLists, EqualityAndShape) {
  struct list_case {
    const char* a;
    const char* b;  // "-" for a null list
    bool equal;
    bool same_shape;
  };
  const std::vector<list_case> cases = {
      {"", "-", true, false},      // an empty list equals none
      {"TRSKM", "-", true, false}, // every item neutral: equal to none
      {"r", "-", false, false},    // a turn by a non-zero angle is not neutral
      {"tR", "-", false, false},
      {"tr", "tr", true, true},
      {"tr", "rt", false, false},  // the same items in another order
      {"tr", "tR", false, true},   // same kinds, other parameters
      {"tr", "t", false, false},
      {"m", "m", true, true},
      {"", "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    tool::handle<transforms> a = transform_list_of(c.a);
    bool null_b = std::string(c.b) == "-";
    tool::handle<transforms> b = null_b ? nullptr : transform_list_of(c.b);
    EXPECT_EQ(a->equals(b.ptr()), c.equal);
    if (!null_b) {
      EXPECT_EQ(b->equals(a.ptr()), c.equal);
      EXPECT_EQ(a->same_shape(*b), c.same_shape);
      EXPECT_EQ(html::transforms_equal(a.ptr(), b.ptr()), c.equal);
      if (c.equal) {
        EXPECT_EQ(html::transforms_hash(*a), html::transforms_hash(*b));
      }
    }
  }
}

TEST(TransformLists, NeutralAndCloneAreNewLists) {
  tool::handle<transforms> list = transform_list_of("trskm");
  tool::handle<transforms> neutral = list->neutral();
  EXPECT_TRUE(neutral->same_shape(*list));
  EXPECT_TRUE(neutral->equals(transform_list_of("TRSKM").ptr()));
  EXPECT_TRUE(neutral->equals(nullptr));
  EXPECT_EQ(transform_list_of("")->neutral()->items.length(), 0u);

  tool::handle<transforms> copy = list->clone();
  EXPECT_TRUE(copy->equals(list.ptr()));
  for (size_t i = 0; i < list->items.length(); ++i) EXPECT_NE(copy->items[i].ptr(), list->items[i].ptr());
  static_cast<html::x_rotation*>(copy->items[1].ptr())->angle = 1;  // the copy is its own
  EXPECT_FALSE(copy->equals(list.ptr()));
  EXPECT_FLOAT_EQ(static_cast<html::x_rotation*>(list->items[1].ptr())->angle, 0.5f);
}

}  // namespace
