/*
 * Exercises the helpers that read and change the items of a value: walking them with for_each,
 * fetching one by index or name, setting one, and building a map from pairs. The walk is tested
 * through a recorder that turns each callback into a line of text, so arrays, maps, functions and
 * script objects can be compared in one table. A common thread is that a read that finds nothing
 * gives undefined rather than an error.
 */
#include "tool/value/value_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/value/value.h"
#include "tool/value/value_objects.h"
#include "support/walking_proxy.h"
#include "value_test_helpers.h"
#include "xdomjs/runtime/object_proxy.h"

namespace {

using tool::value;
using test_support::walking_proxy;
using value_test::string_value;

// "key=item" for each call, as display texts.
struct recorder {
  std::vector<std::string> calls;
  // The largest size_t means the recorder never asks to stop.
  size_t stop_after = SIZE_MAX;
  bool operator()(const value& key, const value& item) {
    calls.push_back(value_test::narrow(key.to_string().to_slice()) + "=" + value_test::narrow(item.to_string().to_slice()));
    // The call is recorded before the test, so with stop_after 2 the second call is kept and then
    // returns false. Even 0 would record one call.
    return calls.size() < stop_after;
  }
};

// With no items the result stays undefined rather than an empty array, which is why the empty case
// below uses make_array(0).
value array_of(std::initializer_list<int> items) {
  value a;
  for (int i : items) a.push(value::make_int(i));
  return a;
}

// A script object that cannot be walked at all.
class opaque_proxy : public qjs::object_proxy {
public:
  value get_item(const value&) override { return value(); }
  // Equality is identity: two separate objects never compare equal.
  bool equals(const object_proxy& other) const override { return this == &other; }
  // With no value form on offer, for_each is expected to return false and make no calls.
  bool to_value(value&) override { return false; }
};

// The result of for_each tells whether the value can be walked, not whether the walk reached its
// end: a stopped walk and an empty array both return true. Arrays pass the index as key, while a
// positional map item passes undefined, whose text is empty, hence "=2".
TEST(ValueItems, for_each_walks_each_kind) {
  value map;
  map.set_map_item(string_value(u"a"), value::make_int(1));
  map.set_map_item(value(), value::make_int(2));  // positional
  map.set_map_item(string_value(u"c"), value::make_int(3));
  auto* call = new tool::function_value();
  call->name = u"f";
  call->items.set(string_value(u"x"), value::make_int(9));
  value function = value::make_function(call);

  struct {
    const char* name;
    value v;
    size_t stop_after;
    bool result;
    std::vector<std::string> calls;
  } cases[] = {
      {"array", array_of({5, 6, 7}), SIZE_MAX, true, {"0=5", "1=6", "2=7"}},
      {"array stopped", array_of({5, 6, 7}), 2, true, {"0=5", "1=6"}},
      {"empty array", value::make_array(0), SIZE_MAX, true, {}},
      {"map", map, SIZE_MAX, true, {"a=1", "=2", "c=3"}},
      {"map stopped", map, 1, true, {"a=1"}},
      {"function value", function, SIZE_MAX, true, {"x=9"}},
      {"script object", value::make_object(new walking_proxy(array_of({4}))), SIZE_MAX, true, {"0=4"}},
      {"object that cannot be walked", value::make_object(new opaque_proxy()), SIZE_MAX, false, {}},
      {"null object", value::make_object(nullptr), SIZE_MAX, false, {}},
      {"string", string_value(u"abc"), SIZE_MAX, false, {}},
      {"undefined", value(), SIZE_MAX, false, {}},
  };
  for (const auto& c : cases) {
    // A fresh recorder for each case keeps calls from leaking into the next. It is read after the
    // walk, so for_each must use this object and not a copy.
    recorder r;
    r.stop_after = c.stop_after;
    EXPECT_EQ(tool::for_each(c.v, r), c.result) << c.name;
    EXPECT_EQ(r.calls, c.calls) << c.name;
  }
}

// The callback drops v on its first call, so the walk needs its own hold on the array or the
// remaining items would go away under it. A sum of 1 + 2 + 3 = 6 proves that all were still
// visited.
TEST(ValueItems, for_each_survives_a_callback_that_drops_the_value) {
  value v = array_of({1, 2, 3});
  int seen = 0;
  tool::for_each(v, [&](const value&, const value& item) {
    v = value();  // the last holder but the walk itself
    seen += item.get_int32();
    return true;
  });
  EXPECT_EQ(seen, 6);
  EXPECT_TRUE(v.is_undefined());
}

TEST(ValueItems, reads_past_the_end_give_undefined) {
  value a = array_of({10, 20});
  EXPECT_EQ(a.array_items().length, 2u);
  EXPECT_EQ(tool::at_value(a.array_items(), 1).get_int32(), 20);
  // An index equal to the length is the first one past the end.
  EXPECT_TRUE(tool::at_value(a.array_items(), 2).is_undefined());
  EXPECT_TRUE(tool::at_value(tool::slice<value>(), 0).is_undefined());
  EXPECT_TRUE(string_value(u"x").array_items().empty()) << "not an array: no items";

  tool::function_value f;
  // The key is stored as a symbol and looked up as a plain string, so both must match by text. The
  // match covers the whole name: "page-animation" merely ends in "animation" and finds nothing.
  f.items.set(value::make_symbol(u"animation"), value::make_bool(false));
  f.items.push_value(value::make_int(1));
  EXPECT_TRUE(tool::get_argument(f, string_value(u"animation")).equals(value::make_bool(false)));
  EXPECT_TRUE(tool::get_argument(f, string_value(u"page-animation")).is_undefined());
}

TEST(ValueItems, item_at_set_item_and_maps_from_pairs) {
  value one = value::make_int(1), two = value::make_int(2);
  // The third pair reuses "a", so the map ends with two entries and "a" holds 2.
  tool::named_item pairs[] = {{"a", one}, {"b", two}, {"a", two}};
  value map = tool::make_map_from_pairs(tool::slice<tool::named_item>(pairs, 3));
  ASSERT_TRUE(map.is_map());
  EXPECT_EQ(map.get_function()->items.size(), 2u) << "a later pair of a name replaces the value";
  EXPECT_EQ(map.get_function()->get_named_arg(u"a"), two);

  value list = array_of({7, 8});
  // For maps item_at counts entries and ignores their keys. The from members refer to the locals
  // above, which must outlive the table.
  const struct {
    const char* name;
    const value& from;
    size_t n;
    value expected;
  } rows[] = {
      {"array item", list, 1, value::make_int(8)},
      {"array past the end", list, 2, value()},
      {"map item by position", map, 1, two},
      {"map past the end", map, 5, value()},
      {"a number has no items", one, 0, value()},
  };
  for (const auto& r : rows) EXPECT_EQ(tool::item_at(r.from, r.n), r.expected) << r.name;

  // set_item may change the type of its target, but only from undefined; a number is left
  // untouched and no error is raised.
  value grown;
  tool::set_item(grown, string_value(u"k"), one);
  ASSERT_TRUE(grown.is_map()) << "undefined becomes a map";
  EXPECT_EQ(tool::item_at(grown, 0), one);
  value number = two;
  tool::set_item(number, string_value(u"k"), one);
  EXPECT_EQ(number, two) << "other values stay";
}

}  // namespace
