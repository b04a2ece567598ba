// The value entries of the function table, driven as a host drives them: records made with the
// entries, read back with the entries, freed with value_free.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "api/trovex_api.h"
#include "tool/value/value_objects.h"
#include "value_record.h"
#include "xdomjs/runtime/runtime.h"

extern "C" {
// Tallies that c_host_make_sum ties to a callable through a pointer. The counter has to outlive
// every record holding that callable, since the release is counted when the last one is freed.
struct c_host_counter {
  int invoked;
  int released;
};
// The tests that use the C host call this before any other c_host function, so that it has a table
// to work through.
void c_host_use(const trovex_api* api);
int32_t c_host_make_sum(trovex_value* value, c_host_counter* counter);
int32_t c_host_call_sum(const trovex_value* callable);
int32_t c_host_map_as_json(trovex_narrow_receiver receiver, void* param);
}

namespace {

using api_test::value_record;

const trovex_api* api = trovex::get_api();

// Kind 3 with units 0, a plain number. The answer code is dropped, as the tests that use the
// record check its content.
value_record int_value(int32_t n) {
  value_record r;
  api->value_make_int32(&r, n, 3, 0);
  return r;
}

// Copies the characters out, so the result stays valid after the record is changed or freed. A
// failed read gives a marker text, which makes the caller's comparison fail with something
// readable.
std::u16string record_text(const trovex_value& v) {
  const trovex_wchar* chars = nullptr;
  uint32_t length = 0;
  if (api->value_text(&v, &chars, &length) != 0) return u"<not text>";
  return std::u16string(chars, length);
}

// JSON text without the line breaks and tabs it is laid out with.
std::u16string without_layout(std::u16string text) {
  // Removes these characters everywhere, inside quoted strings too, but keeps spaces. An expected
  // text must therefore match the converter's spacing exactly.
  std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; });
  return text;
}

// A function value (kind 11) of that name with positional arguments.
tool::value function_value(const char16_t* name, std::initializer_list<tool::value> args = {}) {
  auto* f = new tool::function_value();
  f->name = tool::ustring(tool::wchars(name));
  // Positional arguments are pushed without keys and keep the order of the list.
  for (const tool::value& a : args) f->items.push_value(a);
  return tool::value::make_function(f);
}

// Drops the answer code. The start value of -999 is a number no test expects, so a read that
// stores nothing shows up as a mismatch.
int32_t int_of(const trovex_value& v) {
  int32_t n = -999;
  api->value_int32(&v, &n);
  return n;
}

// Starts at -1 so that a failed count differs from the 0 of an empty container.
int32_t count_of(const trovex_value& v) {
  int32_t n = -1;
  api->value_item_count(&v, &n);
  return n;
}

// Grows the array from an undefined record: the put at 0 makes an array of one item, and each
// later index equals the current count, so it appends one. For {10, 20, 30} the indexes are 0, 1
// and 2. An empty list would leave the record undefined, not an empty array.
value_record array_of_ints(std::initializer_list<int32_t> items) {
  value_record a;
  int32_t i = 0;
  for (int32_t n : items) {
    value_record item = int_value(n);
    api->value_put_item_at(&a, i++, &item);
  }
  return a;
}

// An array of three ints (10, 20, 30): reads by index, negative ones by their absolute value.
TEST(ValueEntries, ItemsByPosition) {
  struct read_case {
    int32_t index;
    int32_t result;
    uint32_t kind;
    int32_t item;
  };
  // Index -2 reads position 2, which holds 30. Index 3 is past the end and still answers 0, with
  // an undefined item, so the answer code alone doesn't tell a missing item. INT32_MIN has no
  // positive counterpart in 32 bits and answers 2.
  const read_case reads[] = {
      {0, 0, 3, 10}, {2, 0, 3, 30}, {-2, 0, 3, 30}, {-1, 0, 3, 20}, {3, 0, 0, 0}, {INT32_MIN, 2, 0, 0},
  };
  value_record a = array_of_ints({10, 20, 30});
  for (const read_case& c : reads) {
    // A fresh record for each read, so that kind 0 can't be confused with something left from the
    // case before.
    value_record out;
    EXPECT_EQ(api->value_item_at(&a, c.index, &out), c.result) << c.index;
    EXPECT_EQ(out.kind, c.kind) << c.index;
    if (c.kind == 3) {
      EXPECT_EQ(int_of(out), c.item) << c.index;
    }
  }
}

// Writes: inside an array replace, past its end append exactly one item; on anything that is no
// container an array of n + 1 is made first; indexes that have no array answer 2 and change nothing.
TEST(ValueEntries, WritesByPosition) {
  struct write_case {
    const char* name;
    int32_t start_items;  // -1: an int value, not an array
    int32_t index;
    int32_t result;
    int32_t count;          // after the write
    int32_t new_item_at;    // where 99 lands
  };
  // Index 10 on two items gives three, with 99 at position 2 and not at 10. Index 2 on an int
  // gives an array of three whose items 0 and 1 are undefined. The refused write on an array has
  // new_item_at -1, which matches no position, so every item must still be the original.
  const write_case cases[] = {
      {"inside", 2, 1, 0, 2, 1},
      {"past the end grows by one", 2, 10, 0, 3, 2},
      {"negative inside", 2, -1, 0, 2, 1},
      {"int becomes an array of n+1", -1, 2, 0, 3, 2},
      {"no absolute value", 2, INT32_MIN, 2, 2, -1},
      {"no array that large, on an int", -1, INT32_MAX, 2, -1, -1},
  };
  for (const write_case& c : cases) {
    value_record v;
    if (c.start_items < 0) {
      api->value_make_int32(&v, 5, 3, 0);
    } else {
      // Item i holds the number i, so the check after the write can recognise each untouched item
      // by its position.
      for (int32_t i = 0; i < c.start_items; ++i) {
        value_record item = int_value(i);
        api->value_put_item_at(&v, i, &item);
      }
    }
    value_record item = int_value(99);
    EXPECT_EQ(api->value_put_item_at(&v, c.index, &item), c.result) << c.name;
    // A negative count marks the case where the int must survive the refused write. There are no
    // items to walk, hence the continue.
    if (c.count < 0) {
      EXPECT_EQ(v.kind, 3u) << c.name << ": left as it was";
      EXPECT_EQ(int_of(v), 5) << c.name;
      continue;
    }
    EXPECT_EQ(count_of(v), c.count) << c.name;
    for (int32_t i = 0; i < c.count; ++i) {
      value_record at;
      api->value_item_at(&v, i, &at);
      if (i == c.new_item_at)
        EXPECT_EQ(int_of(at), 99) << c.name;
      else if (c.start_items < 0)
        EXPECT_EQ(at.kind, 0u) << c.name << " item " << i;
      else
        EXPECT_EQ(int_of(at), i) << c.name << " item " << i;
    }
  }
}

// With kind 9 the number given to value_make_int32 is the count of items to make, not a value. A
// refused count leaves the record's earlier 5 in place.
TEST(ValueEntries, ArraysOfCountsThatCannotBeMadeAnswerTwo) {
  value_record v = int_value(5);
  EXPECT_EQ(api->value_make_int32(&v, -1, 9, 0), 2);
  EXPECT_EQ(api->value_make_int32(&v, INT32_MAX, 9, 0), 2) << "more items than the machine's memory holds";
  EXPECT_EQ(int_of(v), 5);
  EXPECT_EQ(api->value_make_int32(&v, 4, 9, 0), 0);
  EXPECT_EQ(count_of(v), 4);
}

TEST(ValueEntries, KeysOfMapsAndFunctionValues) {
  value_record map, key, item = int_value(7), out;
  api->value_make_text(&key, u"k", 1, 0);
  EXPECT_EQ(api->value_put_key(&map, &key, &item), 0) << "an undefined value becomes a map";
  EXPECT_EQ(map.kind, 10u);
  EXPECT_EQ(count_of(map), 1);
  EXPECT_EQ(api->value_lookup_key(&map, &key, &out), 0);
  EXPECT_EQ(int_of(out), 7);
  value_record other;
  api->value_make_text(&other, u"none", 4, 0);
  // The record still holds 7 from the lookup before, so kind 0 afterwards shows that a missing key
  // overwrites the output and doesn't just leave it alone.
  EXPECT_EQ(api->value_lookup_key(&map, &other, &out), 0);
  EXPECT_EQ(out.kind, 0u) << "a missing key gives undefined";
  EXPECT_EQ(api->value_key_at(&map, 0, &out), 0);
  EXPECT_EQ(record_text(out), u"k");
  EXPECT_EQ(api->value_key_at(&map, 5, &out), 0);
  EXPECT_EQ(out.kind, 0u);
  value_record past = int_value(8);
  // Position 4 on a map of one pair appends a single pair, which lands at position 1, just as
  // arrays grow by one.
  EXPECT_EQ(api->value_put_item_at(&map, 4, &past), 0) << "past the end: a pair with an undefined key";
  EXPECT_EQ(count_of(map), 2);
  EXPECT_EQ(api->value_key_at(&map, 1, &out), 0);
  EXPECT_EQ(out.kind, 0u);

  value_record function, number = int_value(1);
  // get() reaches the tool value inside the record, which lets the test place a function value
  // there directly.
  function.get() = function_value(u"f");
  EXPECT_EQ(record_text(function), u"f") << "a function value's text is its name";
  EXPECT_EQ(api->value_lookup_key(&function, &number, &out), 2) << "function values are keyed by strings";
  EXPECT_EQ(api->value_put_key(&function, &number, &item), 2);
  EXPECT_EQ(api->value_lookup_key(&number, &key, &out), 2) << "an int has no keys";
}

TEST(ValueEntries, WalksStopWhenTheCallbackSaysSo) {
  struct seen {
    std::string keys;
    // Calls left before the walk is told to stop; take counts it down. Starting at 10, three items
    // leave 7 and the walk runs to its end. Starting at 2, the second call reaches 0 and returns
    // false, so c is never visited.
    int32_t stop_after;
    static int32_t take(void* tag, const trovex_value* key, const trovex_value* item) {
      auto* s = static_cast<seen*>(tag);
      s->keys += key->kind == 0 ? "_" : std::string(1, char(record_text(*key)[0]));
      s->keys += std::to_string(int_of(*item));
      return --s->stop_after > 0;
    }
  };
  value_record a = array_of_ints({1, 2, 3});
  seen all{"", 10};
  EXPECT_EQ(api->value_for_each_pair(&a, seen::take, &all), 0);
  EXPECT_EQ(all.keys, "_1_2_3") << "array items come without keys";
  value_record map;
  EXPECT_EQ(api->value_parse_text(&map, u"{a: 1, b: 2, c: 3}", 18, 1), 0);
  seen two{"", 2};
  EXPECT_EQ(api->value_for_each_pair(&map, seen::take, &two), 0);
  EXPECT_EQ(two.keys, "a1b2");
  value_record n = int_value(1);
  // The tag is already used up here, but that doesn't matter: an int has nothing to walk and a
  // missing callback is refused.
  EXPECT_EQ(api->value_for_each_pair(&n, seen::take, &two), 2);
  EXPECT_EQ(api->value_for_each_pair(&map, nullptr, &two), 1);
}

TEST(ValueEntries, NumbersColoursLengthsAndAngles) {
  value_record v;
  int32_t n = 0;
  double d = 0;
  api->value_make_int32(&v, int32_t(0x80112233u), 19, 0);
  EXPECT_EQ(api->value_int32(&v, &n), 0);
  EXPECT_EQ(uint32_t(n), 0x80112233u) << "the transparency byte comes back";
  v.get() = function_value(u"rgba", {tool::value::make_int(255), tool::value::make_int(0), tool::value::make_int(0),
                                     tool::value::make_float(0.5)});
  EXPECT_EQ(api->value_int32(&v, &n), 0) << "a colour call is resolved";
  // Red 255 comes back in the lowest byte, so the packed order from the top is transparency, blue,
  // green, red.
  EXPECT_EQ(uint32_t(n) & 0x00FFFFFFu, 0x0000FFu);
  // Half of 255 is 127.5; the tolerance accepts rounding to either 127 or 128.
  EXPECT_NEAR(double(uint32_t(n) >> 24), 127.5, 1.0);

  api->value_make_double(&v, 2.9, 4, 0);
  EXPECT_EQ(api->value_int32(&v, &n), 0);
  EXPECT_EQ(n, 2) << "floats truncate";
  api->value_make_int64(&v, int64_t(1) << 40, 7, 0);
  // Set to -1 so that the 0 read next is known to have been stored: the low 32 bits of 2^40 are
  // all zero.
  n = -1;
  EXPECT_EQ(api->value_int32(&v, &n), 0) << "int64 is accepted";
  EXPECT_EQ(n, 0);
  EXPECT_EQ(api->value_double(&v, &d), 2) << "but not read as a double";
  int64_t wide = 0;
  EXPECT_EQ(api->value_int64(&v, &wide), 0);
  EXPECT_EQ(wide, int64_t(1) << 40);

  api->value_make_int32(&v, 12, 8, 7);
  EXPECT_EQ(api->value_double(&v, &d), 0);
  EXPECT_EQ(d, 12.0) << "12px";
  api->value_make_double(&v, 2.5, 8, 1);
  EXPECT_EQ(api->value_double(&v, &d), 0);
  EXPECT_EQ(d, 2.5) << "2.5em";
  // Pi / 3 isn't exactly representable in single precision, so the two checks on d below can tell
  // a stored float from a stored double.
  api->value_make_double(&v, M_PI / 3, 18, 2);
  uint32_t kind = 0, units = 9;
  api->value_kind(&v, &kind, &units);
  EXPECT_EQ(kind, 18u);
  EXPECT_EQ(units, 0u) << "the units argument is ignored for angles";
  EXPECT_EQ(api->value_double(&v, &d), 0);
  EXPECT_EQ(d, double(float(M_PI / 3))) << "single precision";
  EXPECT_NE(d, M_PI / 3);
  api->value_make_double(&v, 0.1, 17, 0);
  EXPECT_EQ(api->value_double(&v, &d), 0);
  EXPECT_EQ(d, double(0.1f));

  api->value_make_int64(&v, 132000000000000000, 6, 1);
  api->value_kind(&v, &kind, &units);
  EXPECT_EQ(kind, 6u);
  EXPECT_EQ(units, 0x10u) << "UTC";
  // Kind 2 turns any nonzero number into true, so 5 reads back as 1, while the units are kept as
  // given.
  api->value_make_int32(&v, 5, 2, 3);
  api->value_kind(&v, &kind, &units);
  EXPECT_EQ(kind, 2u);
  EXPECT_EQ(units, 3u);
  EXPECT_EQ(int_of(v), 1);
  EXPECT_EQ(api->value_make_int32(&v, 5, 5, 0), 2) << "no string from an int";
  EXPECT_EQ(api->value_make_double(&v, 1, 3, 0), 2);
}

TEST(ValueEntries, EqualityCopiesAndBytes) {
  value_record a, b;
  // value_equal answers -1 for equal, 0 for different and 1 for a missing pointer, so testing its
  // result for nonzero would take an error for equality.
  EXPECT_EQ(api->value_equal(&a, &b), -1) << "two undefined records";
  api->value_make_text(&a, u"same", 4, 0);
  api->value_assign(&b, &a);
  EXPECT_EQ(api->value_equal(&a, &b), -1);
  api->value_make_text(&b, u"same", 4, 3);
  EXPECT_EQ(api->value_equal(&a, &b), -1) << "strings compare by text";
  api->value_make_int32(&a, 5, 3, 0);
  api->value_make_int32(&b, 5, 3, 3);
  EXPECT_EQ(api->value_equal(&a, &b), 0) << "numbers with their units";
  EXPECT_EQ(api->value_equal(&a, nullptr), 1);
  const uint8_t data[3] = {1, 2, 3};
  EXPECT_EQ(api->value_make_bytes(&a, data, 3, 12, 4), 0);
  const uint8_t* bytes = nullptr;
  uint32_t length = 0, kind = 0, units = 0;
  EXPECT_EQ(api->value_bytes(&a, &bytes, &length), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "\x01\x02\x03");
  api->value_kind(&a, &kind, &units);
  EXPECT_EQ(units, 4u);
  // A missing pointer with a nonzero length answers 1, while a kind that can't take the bytes
  // answers 2.
  EXPECT_EQ(api->value_make_bytes(&a, nullptr, 3, 12, 0), 1);
  EXPECT_EQ(api->value_make_bytes(&a, data, 3, 13, 0), 2) << "no object to take them";
}

TEST(ValueEntries, TextConversions) {
  struct case_ {
    const char16_t* parse;  // read with kind 1
    uint32_t conversion;
    const char16_t* text;
  };
  // Conversion 2 drops the outer braces of a map but keeps the brackets of an array. The unknown
  // conversion 7 still answers 0 and leaves an empty string.
  const case_ cases[] = {
      {u"", 1, u"null"},
      {u"", 3, u"undefined"},
      {u"{a: 1, b: [true, 2.5]}", 1, u"{\"a\":1,\"b\":[true,2.5]}"},
      {u"{a: 1, b: 2}", 2, u"\"a\":1,\"b\":2"},
      {u"[1, 2]", 2, u"[1,2]"},
      {u"12px", 0, u"12px"},
      {u"2.50", 0, u"2.5"},
      {u"1", 7, u""},
  };
  for (const case_& c : cases) {
    value_record v;
    std::u16string source(c.parse);
    // Empty source skips the parse, leaving the record undefined for the first two cases.
    if (!source.empty()) api->value_parse_text(&v, source.data(), uint32_t(source.size()), 1);
    EXPECT_EQ(api->value_convert_to_text(&v, c.conversion), 0);
    uint32_t kind = 0, units = 9;
    api->value_kind(&v, &kind, &units);
    EXPECT_EQ(kind, 5u);
    EXPECT_EQ(units, 0u);
    EXPECT_EQ(without_layout(record_text(v)), std::u16string(c.text)) << std::string(source.begin(), source.end()) << " / " << c.conversion;
  }
  value_record big;
  api->value_make_int64(&big, 5, 7, 0);
  api->value_convert_to_text(&big, 3);
  EXPECT_EQ(record_text(big), u"5n");
}

// value_parse_text with every conversion kind: the kind and units each text gives.
TEST(ValueEntries, ParsingWithEveryKind) {
  struct case_ {
    const char16_t* text;
    uint32_t conversion;
    uint32_t kind;
    uint32_t units;
    int32_t count;  // items or pairs, -1 when not a container
  };
  // 5000000000 exceeds the 32-bit maximum of 2147483647 and so becomes kind 7. A failed parse also
  // answers 0; only kind 5 with units 1 sets its message apart from ordinary text, which has units
  // 0.
  const case_ cases[] = {
      {u"", 0, 0, 0, -1},
      {u"true", 0, 2, 0, -1},
      {u"inherit", 0, 1, 0xFFFF, -1},
      {u"42", 0, 3, 0, -1},
      {u"5000000000", 0, 7, 0, -1},
      {u"1.25", 0, 4, 0, -1},
      {u"3em", 0, 8, 1, -1},
      {u"some words", 0, 5, 0, -1},
      {u"{a: 1}", 1, 10, 0, 1},
      {u"[1, 2, 3]", 1, 9, 0, 3},
      {u"{a: 1", 1, 5, 1, -1},  // unclosed: the parser's message
      {u"a: 1, b: \"x\"", 2, 10, 0, 2},
      {u"{a: 1}", 2, 10, 0, 1},
      {u"[1, 2", 3, 5, 1, -1},
      {u"\"\u00e9t\u00e9\"", 3, 5, 0, -1},
  };
  for (const case_& c : cases) {
    // Starts as an int so that the empty text is seen to replace the old value with undefined.
    value_record v = int_value(1);
    std::u16string text(c.text);
    EXPECT_EQ(api->value_parse_text(&v, text.data(), uint32_t(text.size()), c.conversion), 0);
    std::string name(text.begin(), text.end());
    EXPECT_EQ(v.kind, c.kind) << name << " / " << c.conversion;
    EXPECT_EQ(v.units, c.units) << name << " / " << c.conversion;
    if (c.count >= 0) {
      EXPECT_EQ(count_of(v), c.count) << name;
    }
  }
  value_record kept = int_value(3);
  EXPECT_EQ(api->value_parse_text(&kept, u"1", 1, 4), 2) << "an unknown kind";
  EXPECT_EQ(int_of(kept), 3) << "leaves the value";
  EXPECT_EQ(api->value_parse_text(nullptr, u"1", 1, 0), 1);
}

TEST(ValueEntries, HostCallableReleasedExactlyOnceByTheLastFree) {
  c_host_use(api);
  // Declared outside the inner block, because the release is counted while the records there are
  // destroyed and is read afterwards.
  c_host_counter counter{0, 0};
  {
    value_record callable, copy;
    EXPECT_EQ(c_host_make_sum(&callable, &counter), 0);
    EXPECT_EQ(api->value_is_host_callable(&callable), 1);
    EXPECT_EQ(c_host_call_sum(&callable), 6);
    api->value_assign(&copy, &callable);
    api->value_free(&callable);
    EXPECT_EQ(counter.released, 0) << "a copy still holds it";
    EXPECT_EQ(c_host_call_sum(&copy), 6);
    value_record n = int_value(1);
    EXPECT_EQ(api->value_is_host_callable(&n), 0);
    EXPECT_EQ(api->value_make_host_callable(&n, nullptr, nullptr, nullptr), 1);
    value_record not_callable, self, out;
    EXPECT_EQ(api->value_call(&n, &self, 0, nullptr, &out), 2);
    // Refused before the callable runs: the invoked count below stays at the two successful sums.
    EXPECT_EQ(api->value_call(&copy, &self, 2, nullptr, &out), 1) << "arguments counted but missing";
  }
  EXPECT_EQ(counter.invoked, 2);
  EXPECT_EQ(counter.released, 1);
}

TEST(ValueEntries, ACHostBuildsAMap) {
  c_host_use(api);
  std::string json;
  EXPECT_EQ(c_host_map_as_json(
                [](const char* text, uint32_t count, void* param) { static_cast<std::string*>(param)->assign(text, count); },
                &json),
            0);
  // Widens byte by byte, which is correct only because the expected JSON is plain ASCII.
  EXPECT_EQ(without_layout(std::u16string(json.begin(), json.end())), u"{\"name\":\"c\",\"n\":7,\"list\":[1.5]}");
}

TEST(ValueEntries, AtomNames) {
  qjs::runtime& runtime = qjs::runtime::current();
  runtime.init();
  runtime.add_holder();
  struct case_ {
    std::string name;
    std::string back;  // what the callback gets
  };
  std::string long_ascii(100, 'a');
  std::string long_accented;
  // Of these 80 bytes, 58 come back, which is 29 whole characters, so the cut doesn't split one.
  // The 100 ASCII letters above come back complete although they are longer.
  for (int i = 0; i < 40; ++i) long_accented += "\xC3\xA9";  // 40 x U+00E9, 80 bytes
  // Longer than the 64-byte buffer: the name comes back cut once fewer than 6 bytes remain.
  const case_ cases[] = {{"width", "width"},
                         {long_ascii, long_ascii},
                         {long_accented, long_accented.substr(0, 58)},
                         {"caf\xC3\xA9", "caf\xC3\xA9"},
                         {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
                         {"bad\xFFutf8", "bad\xEF\xBF\xBDutf8"}};
  // Scripts name members with the atoms their parser makes of the UTF-8 text.
  JSContext* script = JS_NewContext(runtime.engine);
  for (const case_& c : cases) {
    uint64_t atom = api->atom_intern(c.name.c_str());
    ASSERT_NE(atom, 0u);
    EXPECT_EQ(api->atom_intern(c.name.c_str()), atom) << "the same atom every time";
    JSAtom scripts = JS_NewAtom(script, c.name.c_str());
    EXPECT_EQ(atom, scripts) << c.name << ": the atom scripts get";
    // Gives back the reference JS_NewAtom took; the context itself has to be freed before the
    // runtime is released.
    JS_FreeAtom(script, scripts);
    std::string got;
    // Success is 1 here, unlike the value entries, where it is 0.
    EXPECT_EQ(api->atom_name_to_callback(
                  atom, [](const char* text, uint32_t count, void* tag) { static_cast<std::string*>(tag)->assign(text, count); },
                  &got),
              1);
    EXPECT_EQ(got, c.back) << c.name;
  }
  JS_FreeContext(script);
  EXPECT_EQ(api->atom_intern(nullptr), 0u);
  EXPECT_EQ(api->atom_name_to_callback(0, nullptr, nullptr), 0);
  runtime.release();
}

// Pointers are checked before the kind: the same undefined record answers 1 when the output is
// missing and 2 when it is present. value_is_host_callable answers a yes or no question, so null
// gives 0.
TEST(ValueEntries, MissingPointers) {
  value_record v;
  int32_t n = 0;
  EXPECT_EQ(api->value_int32(nullptr, &n), 1);
  EXPECT_EQ(api->value_int32(&v, nullptr), 1);
  EXPECT_EQ(api->value_item_at(&v, 0, nullptr), 1);
  EXPECT_EQ(api->value_put_key(&v, nullptr, nullptr), 1);
  EXPECT_EQ(api->value_make_text(&v, nullptr, 2, 0), 1);
  EXPECT_EQ(api->value_convert_to_text(nullptr, 0), 1);
  EXPECT_EQ(api->value_detach_objects(nullptr), 1);
  EXPECT_EQ(api->value_is_host_callable(nullptr), 0);
  EXPECT_EQ(api->value_int32(&v, &n), 2) << "undefined has no int";
}

}  // namespace
