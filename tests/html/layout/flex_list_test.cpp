// Flexible length distribution: shares, rounding onto the last item, limits applied one at a
// time, partial distribution below one flex unit, overflow, and outside numbers that must
// neither wrap nor divide by zero.
#include "html/layout/flex_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using html::flex_list;

// As a maximum this means no limit, as a minimum it counts as 0, and result_at returns it for an
// index outside the list.
constexpr int32_t unset = INT32_MIN;
// Differs from unset by one but isn't treated like it: as a maximum it ends up as a limit of 0.
constexpr int32_t flex_inherit = INT32_MIN + 1;

// Here value is the item's maximum. Weights are in thousandths of a flex unit: a lone item of
// weight 500 takes half of 200, which is 100.
struct flex_item_in {
  int32_t min, value, weight;
};

// In each case used is the sum of the results and free is available less used, so it goes negative
// on overflow: 100 - 130 = -30.
struct flex_case {
  const char* name;
  std::vector<flex_item_in> items;
  int32_t available;
  std::vector<int32_t> results;
  int32_t used, free;
};

TEST(FlexList, DistributesFreeSpaceByWeight) {
  // A limit that is hit fixes its item and the rest is shared anew: with 100 for two equal
  // weights, 50 exceeds the maximum of 30, so the first item gets 30 and the second 70.
  const flex_case cases[] = {
      {"fixed only", {{10, unset, 0}, {20, unset, 0}}, 100, {10, 20}, 30, 70},
      {"fixed overflow", {{80, unset, 0}, {40, unset, 0}}, 100, {80, 40}, 120, -20},
      {"three equal weights, last takes the pixel", {{0, unset, 1000}, {0, unset, 1000}, {0, unset, 1000}}, 100, {33, 33, 34}, 100, 0},
      {"fixed item first", {{10, unset, 0}, {0, unset, 1000}}, 100, {10, 90}, 100, 0},
      {"half a unit takes half", {{0, unset, 500}}, 200, {100}, 100, 100},
      {"maximum fixes, rest shared again", {{0, 30, 1000}, {0, unset, 1000}}, 100, {30, 70}, 100, 0},
      {"share equal to the minimum fixes", {{50, unset, 1000}, {0, unset, 1000}}, 100, {50, 50}, 100, 0},
      {"heavier first", {{0, unset, 1000}, {0, unset, 3000}}, 100, {25, 75}, 100, 0},
      {"inherited maximum clamps at 0", {{0, flex_inherit, 1000}, {0, unset, 1000}}, 100, {0, 100}, 100, 0},
      {"negative free space ends at minimums", {{60, unset, 1000}, {70, unset, 1000}}, 100, {60, 70}, 130, -30},
      {"nothing available", {{5, unset, 1000}}, 0, {5}, 5, -5},
      {"zero weight takes no share", {{0, unset, 0}, {0, unset, 1000}}, 100, {0, 100}, 100, 0},
      {"negative weight counts as 0", {{0, unset, -1000}, {0, unset, 1000}, {0, unset, 1000}}, 100, {0, 50, 50}, 100, 0},
      {"only negative weights", {{3, unset, -500}}, 100, {3}, 3, 97},
      {"weight x free past 32 bits", {{0, unset, 10000}, {0, unset, 10000}}, 1000000, {500000, 500000}, 1000000, 0},
      // Weights summing past the 32-bit range: the first item holds all the weight that fits.
      {"huge weights", {{0, unset, INT32_MAX}, {0, unset, INT32_MAX}}, 100, {100, 0}, 100, 0},
  };
  for (const flex_case& c : cases) {
    flex_list l(int32_t(c.items.size()));
    for (const flex_item_in& i : c.items) l.append(i.min, i.value, i.weight);
    EXPECT_EQ(l.distribute(c.available, true), c.used) << c.name;
    // distribute sets free, so it is read only after that call.
    EXPECT_EQ(l.free, c.free) << c.name;
    for (size_t i = 0; i < c.results.size(); ++i) EXPECT_EQ(l.result_at(int32_t(i)), c.results[i]) << c.name << " item " << i;
  }
}

TEST(FlexList, ResultsStayAtMinimumsUntilDistributedAndOutsideIndexesAreUnset) {
  flex_list l;
  l.append(7, unset, 1000);
  l.append(unset, unset, 0);
  // The second item's unset minimum adds nothing; adding the raw value would make the total hugely
  // negative.
  EXPECT_EQ(l.total_min, 7);
  EXPECT_EQ(l.result_at(0), 7);
  EXPECT_EQ(l.result_at(1), 0);
  EXPECT_EQ(l.result_at(2), unset);
  EXPECT_EQ(l.result_at(-1), unset);
}

TEST(FlexList, SumsOfManyLargeItemsClampInsteadOfWrapping) {
  flex_list l;
  // 100000 items of 30000 come to 3000000000, past the 32-bit limit of 2147483647.
  for (int i = 0; i < 100000; ++i) l.append(30000, unset, 0);
  // The total stops one below INT32_MAX, and 100 less that total still fits in 32 bits.
  EXPECT_EQ(l.total_min, INT32_MAX - 1);
  EXPECT_EQ(l.distribute(100, true), INT32_MAX - 1);
  EXPECT_EQ(l.free, 100 - (INT32_MAX - 1));
}

TEST(FlexList, ManyEqualItemsShareExactly) {
  flex_list l(6 * 1000);
  for (int i = 0; i < 1000; ++i) l.append(0, unset, 1000);
  EXPECT_EQ(l.distribute(123457, true), 123457);
  // Summed in 64 bits so that the check itself can't wrap if the results are wrong.
  int64_t sum = 0;
  for (int i = 0; i < 1000; ++i) sum += l.result_at(i);
  EXPECT_EQ(sum, 123457);
  // The exact share is 123.457, and the first item gets it rounded down. If all 1000 items did,
  // 457 would be left over, so the sum above shows the remainder is handed out too.
  EXPECT_EQ(l.result_at(0), 123);
  EXPECT_EQ(l.free, 0);
}

}  // namespace
