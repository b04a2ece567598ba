// The store of repeated work: a key is kept from its second sighting on and then found, other
// keys are not answered by it, the store empties itself past either bound, and a value larger
// than the whole store is never kept.
#include <gtest/gtest.h>

#include <string>

#include "tool/containers/repeat_store.h"

namespace {

using store = tool::repeat_store<int>;

// Looks the key up as a caller does: on a miss, does the work (here: the key's length) and
// offers it for keeping. The answer, and whether it came from the store.
std::pair<int, bool> work(store& s, std::u16string_view key, size_t units = 1) {
  if (const int* kept = s.find(key)) return {*kept, true};
  int done = int(key.size());
  if (int* slot = s.keep_last(key, units)) *slot = done;
  return {done, false};
}

TEST(RepeatStore, KeepsAKeyFromItsSecondSightingAndAnswersOnlyIt) {
  store s(16, 1024);
  EXPECT_EQ(work(s, u"abc"), std::make_pair(3, false));   // seen
  EXPECT_EQ(work(s, u"abc"), std::make_pair(3, false));   // kept
  EXPECT_EQ(work(s, u"abc"), std::make_pair(3, true));    // found
  EXPECT_EQ(work(s, u"abcd"), std::make_pair(4, false));  // another key is not answered by it
  EXPECT_EQ(work(s, u"abc"), std::make_pair(3, true));
  // Nothing is kept for a key the last find did not miss on.
  EXPECT_EQ(s.keep_last(u"abc", 1), nullptr);
}

TEST(RepeatStore, EmptiesItselfPastEitherBound) {
  struct bound_case {
    const char* name;
    size_t max_entries, max_units, units_per_value;
  };
  const bound_case cases[] = {
      {"entries", 2, 1024, 1},
      {"units", 100, 12, 2},  // each key of 3 units holds 2 more: two fit in 12
  };
  for (const bound_case& c : cases) {
    SCOPED_TRACE(c.name);
    store s(c.max_entries, c.max_units);
    for (const char16_t* key : {u"aaa", u"bbb"})
      for (int i = 0; i < 3; ++i) work(s, key, c.units_per_value);
    EXPECT_TRUE(work(s, u"aaa", c.units_per_value).second);
    EXPECT_TRUE(work(s, u"bbb", c.units_per_value).second);
    // A third key passes the bound: the store starts anew with it alone.
    for (int i = 0; i < 2; ++i) work(s, u"ccc", c.units_per_value);
    EXPECT_TRUE(work(s, u"ccc", c.units_per_value).second);
    EXPECT_FALSE(work(s, u"aaa", c.units_per_value).second);
  }
}

TEST(RepeatStore, KeepsNoValueLargerThanTheWholeStore) {
  store s(100, 12);
  for (int i = 0; i < 2; ++i) work(s, u"aaa", 2);
  EXPECT_TRUE(work(s, u"aaa", 2).second);
  // 3 units of key and 10 of value: past the bound on its own, so never kept, and what was
  // kept stays.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(work(s, u"big", 10).second);
  EXPECT_TRUE(work(s, u"aaa", 2).second);
}

}  // namespace
