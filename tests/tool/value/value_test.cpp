/*
 * Checks the variant type value: who holds its payload, how it compares, hashes and converts, and
 * how it turns into a container. Payloads are counted and shared between copies, so several tests
 * read the counts directly or build values that contain themselves and must be cut apart at the
 * end. Script objects are reached through a proxy, played here by test_proxy, and materialize
 * replaces them with plain data. The deep and cyclic cases often have no result to compare; there
 * it matters that the call returns at all.
 */
#include "tool/value/value.h"
#include "value_test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "api/iasset.h"
#include "tool/memory.h"
#include "tool/object.h"
#include "tool/value/value_objects.h"
#include "xdomjs/runtime/object_proxy.h"

namespace {

using value_test::string_value;

using tool::value;
using tool::ustring;
using tool::wchars;

// A script object stand-in: a map it converts to, an identity, and an attached flag.
class test_proxy : public qjs::object_proxy {
public:
  test_proxy(int identity, value plain) : identity(identity), plain(std::move(plain)) {}
  // A detached proxy answers undefined for any key, even one its plain map has.
  value get_item(const value& key) override { return attached ? plain.get_item(key) : value(); }
  // Identity alone decides, not the plain value. The unchecked cast holds because the proxies
  // created in this file are all of this class.
  bool equals(const object_proxy& other) const override {
    return identity == static_cast<const test_proxy&>(other).identity;
  }
  // When detached it leaves out untouched and returns false, so the caller has to choose the
  // result; the tests expect materialize to make it undefined.
  bool to_value(value& out) override {
    if (attached) out = plain;
    return attached;
  }
  int identity;
  value plain;
  bool attached = true;
};

// An empty counted object whose own type lets the dynamic_cast below prove that the very same
// object came back.
class test_functor : public tool::object {};

// Counts from 0 and never deletes itself, so a test can keep it on the stack and still read the
// count after the last release.
class test_asset : public trovex::om::iasset {
public:
  int32_t asset_add_ref() override { return ++count; }
  int32_t asset_release() override { return --count; }
  bool asset_get_interface(const char*, iasset**) override { return false; }
  trovex::om::passport* asset_class_def() override { return nullptr; }
  void destroy_and_delete() override {}
  void asset_delete() override {}
  int32_t count = 0;
};

TEST(Value, copies_share_counted_payloads_and_self_assignment_keeps_counts) {
  ustring text(u"shared");
  value a = value::make_string_shared(text);
  // One reference belongs to text itself and one to a; the copy b makes it three.
  EXPECT_EQ(text.ref_count(), 2);
  value b(a);
  EXPECT_EQ(text.ref_count(), 3);
  // Self-assignment has to leave the count where it was: a lost reference would free the text
  // early, an extra one would keep it forever.
  b = *&b;
  a = *&a;
  EXPECT_EQ(text.ref_count(), 3);
  EXPECT_EQ(b.get_chars(), wchars(u"shared"));
  b.clear();
  EXPECT_EQ(text.ref_count(), 2);
  EXPECT_TRUE(b.is_undefined());
  // Clearing resets the units together with the type, not just the payload.
  EXPECT_EQ(b.units(), 0u);
}

TEST(Value, counted_objects_are_released_by_the_last_holder) {
  auto* holder = new test_functor();
  tool::resource* base = holder;
  // The test's own reference keeps the object alive after the block, so its count can still be
  // read. With f, r and copy that makes 4 inside the block and 1 after it.
  holder->add_ref();
  {
    value f = value::make_functor(base);
    value r = value::make_resource(base);
    value copy = f;
    EXPECT_EQ(holder->get_ref_count(), 4);
    EXPECT_TRUE(f.get_bool());
    EXPECT_EQ(dynamic_cast<test_functor*>(copy.get_resource()), holder);
  }
  EXPECT_EQ(holder->get_ref_count(), 1);
  holder->release();

  test_asset asset;
  {
    value a = value::make_asset(&asset);
    value b = a;
    EXPECT_EQ(asset.count, 2);
  }
  EXPECT_EQ(asset.count, 0);
}

TEST(Value, assigning_a_value_from_inside_itself_is_safe) {
  value list = value::make_array(0);
  list.push(string_value(u"inner"));
  // The source sits inside the array that this assignment lets go of. The item must be secured
  // before the old payload is released, or it would be read after being freed.
  list = list.array_items()[0];
  EXPECT_EQ(list.get_chars(), wchars(u"inner"));

  value map;
  // Setting an item on an undefined value makes it a map first.
  map.set_map_item(string_value(u"k"), value::make_int(1));
  map.set_map_item(string_value(u"k"), map);  // a map holding itself would leak; the copy shares it
  value inner = map.get_item(string_value(u"k"));
  EXPECT_TRUE(inner.is_map());
  inner.get_function()->items.clear();  // break the cycle
}

// Captures the bytes of every block freed while a secret string is released.
struct freed_blocks {
  // The observer is a plain function without state of its own, so its findings live in statics and
  // each use has to reset them.
  static inline bool saw_secret = false;
  static inline bool saw_zeroed = false;
  static void observe(const void* block, size_t size) {
    const char16_t secret[] = u"hunter2";
    auto* bytes = static_cast<const char*>(block);
    // The size minus 2 leaves out the terminating NUL: seven characters, 14 bytes. Adding to i
    // instead of subtracting from size keeps blocks shorter than that from wrapping the unsigned
    // comparison.
    for (size_t i = 0; i + sizeof secret - 2 <= size; ++i)
      if (std::memcmp(bytes + i, secret, sizeof secret - 2) == 0) saw_secret = true;
    auto* b = static_cast<const tool::string_block<char16_t>*>(block);
    // The size is tested first, so length is read only from a block big enough to be a
    // seven-character string.
    if (size == tool::string_block<char16_t>::bytes_for(7) && b->length == 7) {
      saw_zeroed = true;
      // Starts from true and is cleared by any character that is not 0.
      for (int i = 0; i < 7; ++i) saw_zeroed &= b->chars[i] == 0;
    }
  }
};

TEST(Value, a_released_secret_string_is_wiped_before_it_is_freed) {
  freed_blocks::saw_secret = freed_blocks::saw_zeroed = false;
  // Installing an observer returns the one before it, which is put back once the last holder is
  // gone.
  auto previous = tool::memory::set_free_observer(&freed_blocks::observe);
  {
    value secret = string_value(u"hunter2", value::string_secret);
    value copy = secret;
    secret.clear();  // not the last holder: nothing freed yet
    EXPECT_FALSE(freed_blocks::saw_zeroed);
  }
  tool::memory::set_free_observer(previous);
  EXPECT_TRUE(freed_blocks::saw_zeroed);
  EXPECT_FALSE(freed_blocks::saw_secret);
}

// Loose mode adds one match here: a string equals a number when it spells it exactly, so '5'
// equals 5 but '5.0' does not. Units count for integers but not for strings, and an int never
// equals a float of the same amount, even loosely.
TEST(Value, strict_and_loose_equality) {
  struct row {
    const char* name;
    value a, b;
    bool strict, loose;
  };
  // Both sides of the function row share this one payload, so the row tests a function against
  // itself.
  value f = value::make_function(new tool::function_value());
  const row rows[] = {
      {"int 5 units 0 vs units 7", value::make_int(5), value::make_int(5, 7), false, false},
      {"string units 0 vs 3", string_value(u"a"), string_value(u"a", 3), true, true},
      {"'5' vs 5", string_value(u"5"), value::make_int(5), false, true},
      {"'5.0' vs 5", string_value(u"5.0"), value::make_int(5), false, false},
      {"int vs float", value::make_int(1), value::make_float(1), false, false},
      {"null vs undefined", value::make_null(), value(), false, false},
      {"null keywords", value::make_null(), value::make_null(value::null_none), false, false},
      {"floats", value::make_float(2.5), value::make_float(2.5), true, true},
      {"function and itself", f, f, true, true},
      {"arrays", value::make_array_of({}), value::make_array(0), true, true},
      {"array lengths", value::make_array(1), value::make_array(2), false, false},
  };
  for (const row& r : rows) {
    EXPECT_EQ(r.a.equals(r.b), r.strict) << r.name;
    EXPECT_EQ(r.a.equals(r.b, true), r.loose) << r.name;
  }
}

TEST(Value, int_arrays_hold_int_values_in_order) {
  const int32_t numbers[] = {1, -2, INT32_MAX};
  const value items[] = {value::make_int(1), value::make_int(-2), value::make_int(INT32_MAX)};
  value expected = value::make_array_of(tool::slice<value>(items, 3));
  EXPECT_TRUE(value::make_int_array(tool::slice<int32_t>(numbers, 3)).equals(expected));
  value empty = value::make_int_array({});
  EXPECT_TRUE(empty.is_array());
  EXPECT_EQ(empty.array_items().length, 0u);
}

TEST(Value, maps_compare_named_items_in_any_order_and_positional_items_in_place) {
  value a, b;
  a.set_map_item(string_value(u"x"), value::make_int(1));
  a.set_map_item(string_value(u"y"), value::make_int(2));
  b.set_map_item(string_value(u"y"), value::make_int(2));
  b.set_map_item(string_value(u"x"), value::make_int(1));
  EXPECT_TRUE(a.equals(b));
  // Replaces the 1 stored under x, so the maps now differ in a value while their keys stay the
  // same.
  b.set_map_item(string_value(u"x"), value::make_int(3));
  EXPECT_FALSE(a.equals(b));

  value p, q;
  // An undefined key appends an entry instead of replacing one: p holds 1, 2 and q holds 2, 1,
  // which differ because position counts here.
  p.set_map_item(value(), value::make_int(1));
  p.set_map_item(value(), value::make_int(2));
  q.set_map_item(value(), value::make_int(2));
  q.set_map_item(value(), value::make_int(1));
  EXPECT_FALSE(p.equals(q));
}

TEST(Value, objects_compare_look_up_and_materialize_through_their_proxy) {
  value plain;
  plain.set_map_item(string_value(u"a"), value::make_int(7));
  auto* p1 = new test_proxy(1, plain);
  auto* p2 = new test_proxy(1, value());
  auto* p3 = new test_proxy(2, value());
  value o1 = value::make_object(p1), o2 = value::make_object(p2), o3 = value::make_object(p3);
  // Equal because both proxies have identity 1, although one stands for a map and the other for
  // undefined.
  EXPECT_TRUE(o1.equals(o2));
  EXPECT_FALSE(o1.equals(o3));
  EXPECT_EQ(o1.get_item_by_name("a").get_int32(), 7);

  value list = value::make_array(0);
  list.push(o1);
  list.materialize();
  EXPECT_TRUE(list.array_items()[0].equals(plain));

  // The pointer is still good because o3 holds the proxy, and the change is seen through o3 at
  // once.
  p3->attached = false;
  EXPECT_TRUE(o3.get_item(string_value(u"a")).is_undefined());
  o3.materialize();
  EXPECT_TRUE(o3.is_undefined());

  // An object whose plain value holds objects: those are made plain too, at any depth.
  value inner_list = value::make_array(0);
  inner_list.push(value::make_object(new test_proxy(4, plain)));
  value outer;
  outer.set_map_item(string_value(u"list"), value::make_object(new test_proxy(5, inner_list)));
  // Three proxies deep: 6 gives a map, its list entry is proxy 5, which gives an array whose item
  // is proxy 4. One materialize call on the outside has to resolve all of them.
  value nested = value::make_object(new test_proxy(6, outer));
  nested.materialize();
  ASSERT_TRUE(nested.is_map());
  value made = nested.get_item_by_name("list");
  ASSERT_TRUE(made.is_array());
  EXPECT_TRUE(made.array_items()[0].equals(plain));
}

TEST(Value, hashes) {
  value map;
  map.set_map_item(string_value(u"k"), value::make_int(1));
  value map_copy = map;
  // A map hashes to 0 whatever it holds, so equal maps agree no matter in which order their
  // entries were added.
  EXPECT_EQ(map.hash(), 0u);
  EXPECT_EQ(map_copy.hash(), 0u);

  // Builds rgb(1, a: 0.5) from scratch on every call, so f1 and f2 share no payload and must agree
  // by content.
  auto make_call = [] {
    auto* f = new tool::function_value();
    f->name = u"rgb";
    value v = value::make_function(f);
    v.set_map_item(value(), value::make_int(1));
    v.set_map_item(string_value(u"a"), value::make_float(0.5));
    return v;
  };
  value f1 = make_call(), f2 = make_call();
  EXPECT_TRUE(f1.equals(f2));
  EXPECT_EQ(f1.hash(), f2.hash());
  EXPECT_NE(f1.hash(), 0u);

  EXPECT_EQ(value::make_null(value::null_none).hash(), 1u + 0xAFEE);
  // Units and number are both added in: 3 + 7 + 5 + 1 is 16.
  EXPECT_EQ(value::make_int(5, 7).hash(), 3u + 7 + 5 + 1);
  // The 64 bits are folded by adding the upper half, 0x12345678, to the lower half, 1.
  EXPECT_EQ(value::make_color(0x1234567800000001ull).hash(), 19u + 0x12345678 + 1);
  EXPECT_EQ(string_value(u"ab").hash(), tool::elf_hash(u"ab", 2));
  EXPECT_EQ(value::make_int64(5).hash(), 0u);
}

// An array of the items, then itself.
value holding_itself(std::initializer_list<value> items) {
  value a = value::make_array(0);
  for (const value& item : items) a.push(item);
  // The array now counts itself as a holder, so its count cannot drop to 0 until that item is
  // removed.
  a.push(a);
  return a;
}

// Arrays holding themselves leak by their count: the tests cut them apart when done.
void cut_last_item(value& a) { a.get_array()->items.last() = value(); }

TEST(Value, values_that_hold_themselves_compare_hash_and_materialize) {
  value a = holding_itself({value::make_int(1)}), b = holding_itself({value::make_int(1)});
  // [1, [1, c]]: the same items, but its cycle closes one level further down.
  value c = value::make_array(0), inner = value::make_array(0);
  c.push(value::make_int(1));
  inner.push(value::make_int(1));
  inner.push(c);
  c.push(inner);
  EXPECT_TRUE(a.equals(b));
  EXPECT_EQ(a.hash(), b.hash());
  // Written out without end, a and c would look the same, yet they are unequal because their
  // cycles close at different depths. Both directions are checked, since either side may lead the
  // walk.
  EXPECT_FALSE(a.equals(c));
  EXPECT_FALSE(c.equals(a));
  EXPECT_TRUE(c.equals(c));
  // The number does not matter; the call only has to end.
  c.hash();

  auto make_call = [] {
    auto* f = new tool::function_value();
    f->name = u"f";
    value v = value::make_function(f);
    // The function becomes its own named argument, a cycle through a call instead of an array.
    v.set_map_item(string_value(u"self"), v);
    return v;
  };
  value f = make_call(), g = make_call();
  EXPECT_TRUE(f.equals(g));
  EXPECT_EQ(f.hash(), g.hash());

  value plain;
  plain.set_map_item(string_value(u"a"), value::make_int(7));
  value list = holding_itself({value::make_object(new test_proxy(1, plain))});
  list.materialize();
  EXPECT_TRUE(list.array_items()[0].equals(plain));

  // Goes through pointers so that the originals are cut and not copies. Cutting c also frees
  // inner, which had closed the loop back to it.
  for (value* v : {&a, &b, &c, &list}) cut_last_item(*v);
  f.set_map_item(string_value(u"self"), value());
  g.set_map_item(string_value(u"self"), value());
}

TEST(Value, deep_values_compare_hash_and_go_without_recursion) {
  // Wraps the number 1 in depth arrays, so nest(2) is [[1]]. Moving outer into v leaves each level
  // with a single holder, its parent.
  auto nest = [](int depth) {
    value v = value::make_int(1);
    for (int i = 0; i < depth; ++i) {
      value outer = value::make_array(0);
      outer.push(v);
      v = std::move(outer);
    }
    return v;
  };
  value a = nest(100), b = nest(100);
  EXPECT_TRUE(a.equals(b));
  EXPECT_EQ(a.hash(), b.hash());
  // Past the writer's bound only the same container is equal; nothing recurses to the end.
  value deep = nest(300000), other = nest(300000);
  // The contents match, but the comparison gives up at its depth limit and answers unequal.
  EXPECT_FALSE(deep.equals(other));
  EXPECT_TRUE(deep.equals(deep));
  deep.hash();
  deep.materialize();
  // Here the last holder goes, and 300000 arrays are released one inside the other; a nested call
  // for each could exhaust the stack. The assignment below does the same for other.
  deep.clear();
  other = value();
}

// Only the exact text false and the empty string are false among the strings shown, so 'False' is
// true. The float 0.9 is false, as if judged by its whole part, while a length of 0.5 is true.
TEST(Value, get_bool) {
  struct row {
    const char* name;
    value v;
    bool expected;
  };
  const row rows[] = {
      {"'false'", string_value(u"false"), false},      {"'False'", string_value(u"False"), true},
      {"''", string_value(u""), false},                {"0.9", value::make_float(0.9), false},
      {"-1.5", value::make_float(-1.5), true}, {"length 0.5px", value::make_length(0.5, 7), true},
      {"empty array", value::make_array(0), false}, {"array", value::make_array(1), true},
      {"empty map", value::make_map(), false}, {"int 0", value::make_int(0), false},
  };
  for (const row& r : rows) EXPECT_EQ(r.v.get_bool(), r.expected) << r.name;
  // The argument is the fallback for values with no boolean reading: undefined takes it, and so
  // does an int64, even one that holds 1.
  EXPECT_TRUE(value().get_bool(true));
  EXPECT_FALSE(value::make_int64(1).get_bool(false));
}

TEST(Value, number_readers) {
  struct row {
    const char* name;
    value v;
    int32_t int32;
    int64_t int64;
    double dbl;
  };
  // The -1 passed below is a fallback, so -1 in a row means the type has no such reading, as with
  // int32 from an int64. A text that is no number gives 0 instead. The readers also differ on
  // text: '010' is octal 8 as int32 but 10 for the other two, and only int32 understands 0x1F.
  const row rows[] = {
      {"'0x1F'", string_value(u"0x1F"), 31, 0, 0},
      {"'010'", string_value(u"010"), 8, 10, 10},
      {"'abc'", string_value(u"abc"), 0, 0, 0},
      {"'12\\0 34'", value::make_string(wchars(u"12\0 34", 6)), 12, 12, 12},
      {"'2.5'", string_value(u"2.5"), 2, 2, 2.5},
      {"2.5rem", value::make_length(2.5, value::unit_rem), 0, 0, 2.5},
      {"-2.5px", value::make_length(-2.5, value::unit_px), -2, -2, -2.5},
      {"float -3.9", value::make_float(-3.9), -3, -3, -3.9},
      {"int64", value::make_int64(5000000000), -1, 5000000000, 5e9},
      {"bool", value::make_bool(true), 1, 1, 1},
      {"colour", value::make_color(0xFF0000FF), int32_t(0xFF0000FF), int32_t(0xFF0000FF), -1},
  };
  for (const row& r : rows) {
    EXPECT_EQ(r.v.get_int32(-1), r.int32) << r.name;
    EXPECT_EQ(r.v.get_int(), r.int64) << r.name;
    EXPECT_EQ(r.v.get_double(-1), r.dbl) << r.name;
  }
  EXPECT_EQ(value::make_length(2.5, value::unit_rem).get_length_int(), 0);
  // A float beyond the int32 range gives INT32_MIN and not the fallback.
  EXPECT_EQ(value::make_float(1e300).get_int32(), INT32_MIN);
}

TEST(Value, set_map_item_and_push_turn_other_values_into_containers) {
  value v = value::make_int(3);
  // The 3 is discarded, not kept as an entry: the new map holds the 9 alone, under an undefined
  // key.
  v.set_map_item(value(), value::make_int(9));
  ASSERT_TRUE(v.is_map());
  ASSERT_EQ(v.get_function()->items.size(), 1u);
  EXPECT_TRUE(v.get_function()->items.key_at(0).is_undefined());

  value w = string_value(u"x");
  // The text x is dropped as well, so the two pushes leave exactly two items.
  w.push(value::make_int(1));
  w.push(w.array_items()[0]);  // an item of the array itself, which may move as it grows
  ASSERT_TRUE(w.is_array());
  EXPECT_EQ(w.array_items().length, 2u);
  EXPECT_EQ(w.array_items()[1].get_int32(), 1);
}

TEST(Value, maps_of_many_keys_are_indexed) {
  value map;
  for (int i = 0; i < 5000; ++i) map.set_map_item(value::make_int(i), value::make_int(i * 2));
  const auto& items = map.get_function()->items;
  // More than 1000 chains for 5000 keys means fewer than five keys per chain on average, so the
  // index must have grown along with the map.
  EXPECT_GT(items.chain_count(), 1000u);
  EXPECT_EQ(map.get_item(value::make_int(4321)).get_int32(), 8642);
}

TEST(Value, builders) {
  value a = value::make_array_of({});
  EXPECT_TRUE(a.is_array());
  value items[] = {value::make_int(1), string_value(u"b")};
  // The units of an array hold its separator.
  value b = value::make_array_of(tool::slice<value>(items, 2), value::list_comma);
  EXPECT_EQ(b.units(), value::list_comma);
  EXPECT_TRUE(b.array_items()[1].equals(items[1]));
  EXPECT_EQ(value::make_array(3).array_items()[2].type(), value::t_undefined);

  // The bytes C3 AF are the UTF-8 form of one character, so the symbol has five characters, not
  // six.
  value sym = value::make_symbol_cstr("na\xC3\xAFve");
  EXPECT_EQ(sym.units(), value::string_symbol);
  EXPECT_EQ(sym.get_chars(), wchars(u"naïve"));
  value err = value::make_error("failed");
  EXPECT_TRUE(err.is_error_string());

  const uint8_t raw[] = {1, 2, 3};
  value bytes = value::make_bytes(tool::bytes(raw, 3));
  value bytes_copy = bytes;
  bytes.clear();
  // The copy keeps the bytes alive after the first holder has let go.
  EXPECT_EQ(bytes_copy.get_bytes().length, 3u);
  EXPECT_EQ(bytes_copy.get_bytes()[2], 3);

  // Red goes into the lowest byte, and the top byte holds the alpha inverted: full opacity, 0xFF,
  // is stored as 0x00 and alpha 0 as 0xFF.
  EXPECT_EQ(value::make_color_rgba(0x11, 0x22, 0x33, 0xFF).bits(), 0x00332211u);
  EXPECT_EQ(value::make_color_rgba(0x11, 0x22, 0x33, 0).bits(), 0xFF332211u);
}

}  // namespace
