/*
 * Checks how an element turns its declared width and height, their limits and its content sizes
 * into final numbers. Each table row describes one style together with the measured sizes that
 * layout would have found; a helper builds an element from it, and one sizing method is compared
 * with the expected pixels. The methods treat the same style differently: the constrained sizes
 * always yield a usable number, while the declared width can stay undetermined. The remaining
 * tests cover missing limits and the measuring of content sizes on first use.
 */
#include <gtest/gtest.h>

#include <climits>

#include "geometry_fixture.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"

namespace html {
namespace {

using geometry_fixture::block_style;
using tool::handle;
using geometry_fixture::css;
using geometry_fixture::geo_element;
using geometry_fixture::give_layout;

struct size_case {
  const char* name;
  // A null text leaves the property unset, which is not the same as declaring it: a min-width of
  // 0px removes the min-content floor, an unset one keeps it.
  const char16_t* width;
  const char16_t* min_width;
  const char16_t* max_width;
  int32_t overflow_x;
  // Used for the min-content and the max-content width alike, so the rows cannot tell which of the
  // two a result came from.
  int min_content;
  // Total of paddings and borders across the element, the least width it can shrink to when
  // nothing else sets a floor.
  int inner;
  int container;
  int expected;
};

handle<geo_element> sizes_element(const size_case& c) {
  handle<style> s = block_style();
  if (c.width) s->width = css(c.width);
  if (c.min_width) s->min_width = css(c.min_width);
  if (c.max_width) s->max_width = css(c.max_width);
  s->overflow_x = c.overflow_x;
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), s, 0, 0);
  d.min_content_width = c.min_content;
  d.max_content_width = c.min_content;
  d.inner_paddings[0] = c.inner / 2;
  // Takes what the halving left over, so padding and border always add up to the given total, odd
  // ones included: 13 splits into 6 and 7.
  d.inner_borders[2] = int16_t(c.inner - c.inner / 2);
  return e;
}

// The size is resolved first and then limited: 50% of 400 is 200, but 50% of 40 is 20 and is
// raised to the 30 of the inner edges. With no width declared, the min-content width of 120 is
// used unless a min-width replaces it.
TEST(ElementSizes, ConstrainedWidthClampsByTheLimits) {
  constexpr int32_t unset = style::unset;
  const size_case cases[] = {
      {"a percentage of the container", u"50%", nullptr, nullptr, unset, 0, 30, 400, 200},
      {"the inner edges as the floor", u"50%", nullptr, nullptr, unset, 0, 30, 40, 30},
      {"a min-width replaces the min-content floor", nullptr, u"10px", nullptr, unset, 120, 0, 400, 10},
      {"even a min-width of 0", nullptr, u"0px", nullptr, unset, 120, 0, 400, 0},
      {"no width: the min-content width", nullptr, nullptr, nullptr, unset, 120, 0, 400, 120},
      {"a max-width of 0 is ignored", u"300px", nullptr, u"0px", unset, 0, 0, 400, 300},
      {"a max-width caps", u"300px", nullptr, u"100px", unset, 0, 0, 400, 100},
      {"overflow none keeps the min-content width", u"50px", nullptr, nullptr, style::overflow_none, 80, 0, 400, 80},
      {"min-content keyword", u"min-content", nullptr, nullptr, unset, 70, 0, 400, 70},
      {"a flex width takes the floor", u"1*", nullptr, nullptr, unset, 60, 0, 400, 60},
      {"hidden overflow has no floor", nullptr, nullptr, nullptr, style::overflow_hidden, 60, 0, 400, 0},
  };
  for (auto& c : cases) EXPECT_EQ(sizes_element(c)->constrained_width(nullptr, c.container), c.expected) << c.name;
}

// The maximum is applied before the minimum, so 300 is capped to 100 and then raised to 150 when
// both limits are given. INT32_MIN stands for no determined width, and a max-width does not turn
// it into a number.
TEST(ElementSizes, DeclaredWidthIsRaisedToTheMinimumAndCappedAtTheMaximum) {
  constexpr int32_t unset = style::unset;
  const size_case cases[] = {
      {"undetermined", nullptr, nullptr, nullptr, unset, 50, 0, 400, INT32_MIN},
      {"auto without replaced content", u"auto", nullptr, u"200px", unset, 50, 0, 400, INT32_MIN},
      {"a percentage", u"25%", nullptr, nullptr, unset, 0, 0, 400, 100},
      {"capped at max-width", u"300px", nullptr, u"100px", unset, 0, 0, 400, 100},
      {"raised to min-width", u"100px", u"150px", nullptr, unset, 0, 0, 400, 150},
      {"min-width wins over max-width", u"300px", u"150px", u"100px", unset, 0, 0, 400, 150},
      {"a flex limit stops", u"300px", nullptr, u"1*", unset, 0, 0, 400, 300},
      {"max-content", u"max-content", nullptr, nullptr, unset, 90, 0, 400, 90},
  };
  for (auto& c : cases) {
    // Starts at a value that differs from each expected result, so a call that left it unwritten
    // would fail.
    int out = 0;
    sizes_element(c)->declared_width(out, nullptr, c.container);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(ElementSizes, LimitsAndIntrinsicResolution) {
  constexpr int32_t unset = style::unset;
  handle<geo_element> plain = sizes_element({"", nullptr, nullptr, nullptr, unset, 0, 0, 0, 0});
  // A missing maximum reads as the largest integer and a missing minimum as 0, so callers can
  // clamp without asking whether a limit exists.
  EXPECT_EQ(plain->get_max_width(nullptr), INT32_MAX);
  EXPECT_EQ(plain->get_max_height(nullptr), INT32_MAX);
  EXPECT_EQ(plain->get_min_width(nullptr), 0);
  EXPECT_EQ(plain->get_min_height(nullptr), 0);

  // Percentages never contribute to intrinsic measurement.
  EXPECT_EQ(sizes_element({"", u"50%", nullptr, nullptr, unset, 0, 12, 0, 0})->resolve_width(nullptr, true), 12);
  EXPECT_EQ(sizes_element({"", u"40px", u"60px", nullptr, unset, 0, 0, 0, 0})->resolve_width(nullptr, true), 60);
  // The same 40px as above without the min-width, but with the last argument false the result is
  // 0, so that argument decides whether the declared width counts.
  EXPECT_EQ(sizes_element({"", u"40px", nullptr, nullptr, unset, 0, 0, 0, 0})->resolve_width(nullptr, false), 0);
  EXPECT_EQ(sizes_element({"", u"auto", nullptr, nullptr, unset, 33, 0, 0, 0})->resolve_width(nullptr, true), 33);
}

TEST(ElementSizes, IntrinsicSizesAreMeasuredOnDemand) {
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), block_style(), 40, 0);
  EXPECT_FALSE(e->has_intrinsic_widths());
  // The first read finds no stored widths and triggers one measurement, which the counter below
  // records.
  EXPECT_EQ(e->get_min_content_width(nullptr), 0);
  EXPECT_EQ(e->measured, 1);
  // The maximum is deliberately smaller than the minimum: the read must return 30, never less than
  // the min-content width, and with both values present no second measurement runs.
  d.min_content_width = 30, d.max_content_width = 20;
  EXPECT_EQ(e->get_max_content_width(nullptr), 30);
  EXPECT_EQ(e->measured, 1);
  EXPECT_TRUE(e->has_intrinsic_widths());
  // Heights are measured by laying out at the current width.
  EXPECT_EQ(e->get_min_content_height(nullptr), 0);
  // The recorded list shows a single layout, at the width of 40 given above.
  EXPECT_EQ(e->widths, std::vector<int>{40});
}

TEST(ElementSizes, ConstrainedHeight) {
  struct {
    const char* name;
    const char16_t *height, *min_height, *max_height;
    int32_t overflow_y;
    int expected;
  } cases[] = {
      {"a percentage of the base height", u"50%", nullptr, nullptr, style::unset, 100},
      {"raised to min-height", u"10px", u"40px", nullptr, style::unset, 40},
      {"capped by max-height", u"90px", nullptr, u"60px", style::unset, 60},
      {"a max-height of 0 is ignored", u"90px", nullptr, u"0px", style::unset, 90},
      {"no height, visible: the min-content height", nullptr, nullptr, nullptr, style::unset, 25},
      {"no height, hidden", nullptr, nullptr, nullptr, style::overflow_hidden, 0},
  };
  for (auto& c : cases) {
    handle<style> s = block_style();
    if (c.height) s->height = css(c.height);
    if (c.min_height) s->min_height = css(c.min_height);
    if (c.max_height) s->max_height = css(c.max_height);
    s->overflow_y = c.overflow_y;
    handle<geo_element> e(new geo_element());
    layout_data& d = give_layout(e.ptr(), s, 0, 0);
    d.min_content_height = 25;
    // Percentages resolve against the second number, the height: 50% of 200 is 100. With no height
    // declared, visible overflow falls back to the min-content height of 25 and hidden overflow to
    // 0.
    EXPECT_EQ(e->constrained_height(nullptr, {300, 200}), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace html
