/*
 * Checks the array, hash table, dictionary and pool on their contents and on what their callers
 * lean on: capacities, block sizes, item order and reference counts. Shared strings serve as
 * probes, since their count shows at once whether an item was copied, moved or dropped. Freed
 * block sizes come through a memory observer that a test sets and then puts back. Two tests
 * compare CPU time at two sizes to tell linear growth from quadratic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/containers/array.h"
#include "tool/containers/dictionary.h"
#include "tool/containers/hash_table.h"
#include "tool/containers/pool.h"
#include "tool/text/string.h"
#include "support/thread_cpu_time.h"

namespace {

using tool::string;
using tool::ustring;

TEST(Array, grows_by_half_again_from_two) {
  tool::array<int> a;
  // Half again is rounded down: 2 grows to 3, 3 to 4, 4 to 6 and 6 to 9, each time at the push
  // that finds the block full.
  const size_t expected[] = {2, 2, 3, 4, 6, 6, 9};
  for (size_t i = 0; i < 7; ++i) {
    a.push(int(i));
    EXPECT_EQ(a.capacity(), expected[i]) << "after push " << i + 1;
  }
  EXPECT_EQ(a.at(6), 6);
}

TEST(Array, pixel_words_grow_opaque_black) {
  // The second word is 0 on purpose: growing must fill the new words and leave an existing 0 as it
  // is.
  tool::array<uint32_t> a = {0x11223344, 0};
  ASSERT_TRUE(a.resize_argb(4));
  EXPECT_EQ(std::vector<uint32_t>(a.begin(), a.end()), (std::vector<uint32_t>{0x11223344, 0, 0xFF000000, 0xFF000000}));
  ASSERT_TRUE(a.resize_argb(1));
  EXPECT_EQ(std::vector<uint32_t>(a.begin(), a.end()), std::vector<uint32_t>{0x11223344});
}

// Holds the size from the latest free, which is why the test lets just one block go while the
// observer is set.
size_t last_freed_size = 0;
void note_freed_size(const void*, size_t size) { last_freed_size = size; }

// A block is its 24-byte header and the items, whatever their count.
TEST(Array, blocks_carry_a_24_byte_header) {
  // With 4-byte items, 24 + 2 * 4 = 32, 24 + 3 * 4 = 36 and 24 + 9 * 4 = 60.
  struct case_t {
    size_t items;
    size_t block_bytes;
  };
  for (case_t c : {case_t{2, 32}, case_t{3, 36}, case_t{9, 60}}) {
    auto previous = tool::memory::set_free_observer(&note_freed_size);
    {
      // The inner scope makes the array free its block while the observer is still set.
      tool::array<int> a;
      a.reserve(c.items);
    }
    tool::memory::set_free_observer(previous);
    EXPECT_EQ(last_freed_size, c.block_bytes) << c.items << " items";
  }
}

// at() takes a negative index too and answers with a default value, also on an array that never
// held an item.
TEST(Array, out_of_range_reads_give_the_default) {
  tool::array<int> n{1, 2};
  tool::array<string> s{string("a")};
  EXPECT_EQ(n.at(-1), 0);
  EXPECT_EQ(n.at(2), 0);
  EXPECT_TRUE(s.at(1).is_empty());
  EXPECT_TRUE(tool::array<string>().at(0).is_empty());
}

TEST(Array, resizing_strings_releases_and_defaults) {
  string shared("x");
  tool::array<string> a{shared, shared, shared};
  // One count for the variable and three for the items; shrinking to one item must give two of
  // them back.
  EXPECT_EQ(shared.ref_count(), 4);
  a.resize(1);
  EXPECT_EQ(shared.ref_count(), 2);
  a.resize(3);
  EXPECT_TRUE(a[1].is_empty() && a[2].is_empty());
  tool::array<string> copy = a;
  EXPECT_EQ(shared.ref_count(), 3) << "copying an array copies its items";
}

TEST(Array, insert_remove_and_self_append) {
  tool::array<int> a{1, 2, 3};
  a.insert(1, 9);
  a.remove(0);
  EXPECT_EQ(a.to_slice(), (tool::array<int>{9, 2, 3}).to_slice());
  // Growing may move the block while its own items are being read, so the source has to stay
  // readable until the copy is done. The push of a[0] below sets the same trap with a single item.
  a.append(a.data(), a.length());  // source inside the block that moves
  EXPECT_EQ(a.to_slice(), (tool::array<int>{9, 2, 3, 9, 2, 3}).to_slice());
  a.push(a[0]);
  EXPECT_EQ(a.last(), 9);
}

// Items that move as bytes (strings, handles) are inserted and removed by moving the rest of
// the block: every count stays right, also when the inserted item lives in the array.
TEST(Array, inserting_and_removing_items_that_move_as_bytes) {
  string shared("x"), other("y");
  tool::array<string> a{shared, shared, shared};
  a.insert(0, other);
  // The array goes from y x x x to y x y x x, giving y a count of 3 and x of 4, their variables
  // included. Removing two from place 1 then leaves y x x.
  a.insert(2, a[0]);
  EXPECT_EQ(other.ref_count(), 3);
  EXPECT_EQ(shared.ref_count(), 4);
  a.remove(1, 2);
  EXPECT_EQ(shared.ref_count(), 3);
  EXPECT_EQ(other.ref_count(), 2);
  a.remove(0);
  EXPECT_EQ(a.length(), 2u);
  EXPECT_EQ(other.ref_count(), 1);
  EXPECT_TRUE(a[0] == shared && a[1] == shared);
}

// Items taken off near the front move the start of the items instead of the rest: every later
// operation (growing, inserting, appending, assigning, shrinking) still sees the items in order.
TEST(Array, removing_near_the_front_then_growing_keeps_the_order) {
  auto numbers = [](const tool::array<string>& a) {
    std::string out;
    for (const string& s : a) out += std::string(s.c_str()) + " ";
    return out;
  };
  string shared("s");
  tool::array<string> a;
  for (int i = 0; i < 10; ++i) a.push(string(std::to_string(i).c_str()));
  // Takes off 0, then 2 and 3 from what remains, so the items no longer begin where the block does
  // and the steps below start from that state.
  a.remove(0);
  a.remove(1, 2);
  EXPECT_EQ(numbers(a), "1 4 5 6 7 8 9 ");
  for (int i = 10; i < 14; ++i) a.push(string(std::to_string(i).c_str()));
  a.insert(0, shared);
  a.insert(3, shared);
  EXPECT_EQ(numbers(a), "s 1 4 s 5 6 7 8 9 10 11 12 13 ");
  EXPECT_EQ(shared.ref_count(), 3);
  a.remove(0, 2);
  // Appends the array's own first two items, "4 s". The resize to 6 cuts them off again, and the
  // count of the shared string has to follow.
  a.append(a.to_slice().sub(0, 2));
  a.resize(6);
  EXPECT_EQ(numbers(a), "4 s 5 6 7 8 ");
  while (a.length() > 1) a.remove(0);
  EXPECT_EQ(shared.ref_count(), 1);
  // Reserving with one item left, after many were taken off the front, must carry over that item
  // and not the places before it.
  a.reserve(40);
  a.push(shared);
  EXPECT_EQ(numbers(a), "8 s ");
  a.remove(0, 2);
  EXPECT_TRUE(a.is_empty());
  a.assign(tool::array<string>{shared, shared}.to_slice());
  EXPECT_EQ(numbers(a), "s s ");

  // The same with plain numbers: 1 3 4 5 6, then 3 4 5 6, cut to 3 4, and 7 goes straight after
  // them.
  tool::array<int> n{1, 2, 3, 4, 5, 6};
  n.remove(1);
  n.remove(0);
  n.resize(2);
  n.push(7);
  EXPECT_EQ(n.to_slice(), (tool::array<int>{3, 4, 7}).to_slice());
  tool::array<int> taken;
  // Everything from place 1 on changes owner: 4 7 moves to the other array and 3 stays.
  taken.take_tail(n, 1);
  EXPECT_EQ(taken.to_slice(), (tool::array<int>{4, 7}).to_slice());
  EXPECT_EQ(n.to_slice(), (tool::array<int>{3}).to_slice());
}

// Each removal from the front moved every item after it: four times the items took sixteen
// times as long.
TEST(Array, removing_from_the_front_grows_linearly) {
  auto drain_seconds = [](int count) {
    tool::array<string> a;
    for (int i = 0; i < count; ++i) a.push(string("item"));
    // The clock starts after the array is filled, so the removals alone are measured.
    double start = test_support::thread_cpu_seconds();
    while (!a.is_empty()) a.remove(0);
    return test_support::thread_cpu_seconds() - start;
  };
  // Four times the items should take about 4 times as long, and 16 times if the cost were
  // quadratic. The factor 9 lies between the two, and the 0.01 s keeps very short runs from
  // failing on noise.
  auto linear = [](double small, double large) { return large < small * 9 + 0.01; };
  test_support::run_times t = test_support::least_until_held([&] { return drain_seconds(25000); },
                                                             [&] { return drain_seconds(100000); }, linear);
  EXPECT_TRUE(linear(t.small, t.large)) << t.small << " s for 25,000 items, " << t.large << " s for 100,000";
}

TEST(HashTable, finds_creates_and_keeps_insertion_order) {
  tool::hash_table<string, int> t(8);
  EXPECT_EQ(t.get_index(string("a")), -1);
  // Calling the table with a new key adds it, and the key's index is its place in order of
  // insertion: "42" is at 42 with the value 84.
  for (int i = 0; i < 100; ++i) t(string(std::to_string(i).c_str())) = i * 2;
  EXPECT_EQ(t.size(), 100u);
  EXPECT_EQ(t.get_index(tool::chars("42")), 42);
  EXPECT_EQ(t.value_at(42), 84);
  EXPECT_EQ(t.value_at(100), 0);
  EXPECT_EQ(t.get_index(string("42"), true), 42);

  tool::hash_table<uint32_t, int> u(3);
  u(7u) = 1;
  EXPECT_EQ(u.get_index(7u), 0);
  EXPECT_EQ(u.get_index(8u), -1);
}

// A table that starts with one bucket takes thousands of keys, then loses some: the rest keep
// their order and are found, also after the table is cleared and filled again.
TEST(HashTable, buckets_grow_with_the_keys) {
  tool::hash_table<string, int> t(1);
  // The second round runs on the cleared table, so anything left behind by the first would show up
  // as a wrong index or size.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 5000; ++i) t(string(std::to_string(i).c_str())) = i;
    for (int i = 0; i < 5000; i += 7) EXPECT_TRUE(t.remove(string(std::to_string(i).c_str())));
    EXPECT_FALSE(t.remove(string("0")));
    tool::array<string> keys = t.keys();
    ASSERT_EQ(keys.length(), t.size());
    int expected = 0;
    for (size_t n = 0; n < keys.length(); ++n, ++expected) {
      // Multiples of 7 were removed, so they are skipped: place 5 holds 6 and place 6 holds 8. One
      // step is enough, as two multiples are never neighbours.
      if (expected % 7 == 0) ++expected;
      ASSERT_EQ(keys[n], string(std::to_string(expected).c_str()));
      ASSERT_EQ(t.get_index(keys[n]), int64_t(n));
      ASSERT_EQ(t.value_at(int64_t(n)), expected);
    }
    t.clear();
    EXPECT_EQ(t.size(), 0u);
    EXPECT_FALSE(t.exists(string("1")));
  }
}

// A table sized for a few keys that takes many: each chain grew with the keys, so four times the
// keys took sixteen times as long.
TEST(HashTable, inserts_grow_linearly_from_a_small_start) {
  auto fill_seconds = [](int count) {
    double start = test_support::thread_cpu_seconds();
    tool::hash_table<uint32_t, int> t(8);
    // Multiplying by an odd number modulo 2^32 gives each i a key of its own, so the size must
    // equal the count, while the keys lie scattered instead of running in sequence.
    for (int i = 0; i < count; ++i) t(uint32_t(i) * 2654435761u) = i;
    // Read before the check and before the table is destroyed, to time the inserts and the table's
    // construction alone.
    double seconds = test_support::thread_cpu_seconds() - start;
    EXPECT_EQ(t.size(), size_t(count));
    return seconds;
  };
  auto linear = [](double small, double large) { return large < small * 9 + 0.01; };
  test_support::run_times t = test_support::least_until_held([&] { return fill_seconds(20000); },
                                                             [&] { return fill_seconds(80000); }, linear);
  EXPECT_TRUE(linear(t.small, t.large)) << t.small << " s for 20,000 keys, " << t.large << " s for 80,000";
}

// A signed 0xFF enters as 0xFFFFFFFF. Its top four bits are folded back as 0xF0 and then cleared,
// giving 0x0FFFFF0F; taken as unsigned, the byte would hash to 0xFF.
TEST(Hash, known_values) {
  EXPECT_EQ(tool::elf_hash("a", 1), 0x61u);
  // high byte: narrow bytes count as signed
  EXPECT_EQ(tool::elf_hash("\xff", 1), 0x0FFFFFFFu & (0xFFFFFFFFu ^ (0xF0000000u >> 24)));
  // Wide and narrow forms of one ASCII text must hash alike. Ten characters, at a shift of four
  // bits each, are long enough to reach the folding of the top bits.
  const char16_t w[] = u"abcdefghij";
  const char n[] = "abcdefghij";
  EXPECT_EQ(tool::elf_hash(w, 10), tool::elf_hash(n, 10));
  EXPECT_EQ(tool::hash_combine(0, 0), 0x9E3779B9u);
}

TEST(Dictionary, index_appears_after_five_and_grows) {
  tool::dictionary<string, int> d;
  for (int i = 0; i < 5; ++i) d.set(string(std::to_string(i).c_str()), i);
  EXPECT_FALSE(d.has_index());
  // Five items are still searched without an index; the sixth brings it, and the five already
  // there have to be entered as well.
  d.set(string("5"), 5);
  EXPECT_TRUE(d.has_index());
  EXPECT_EQ(d.chain_count(), 11u);
  for (int i = 6; i < 5000; ++i) d.set(string(std::to_string(i).c_str()), i);
  EXPECT_GT(d.chain_count(), 2000u) << "index grows with the items";
  for (int i = 0; i < 5000; i += 7) {
    ASSERT_EQ(d.get_index(string(std::to_string(i).c_str())), i);
    EXPECT_EQ(d.get(string(std::to_string(i).c_str())), i);
  }
  EXPECT_EQ(d.get_index(string("nope")), -1);
  EXPECT_TRUE(d.key_at(4999) == "4999") << "insertion order kept";
  // The copy needs a working index of its own, and a key far from the start tests it.
  tool::dictionary<string, int> copy = d;
  EXPECT_EQ(copy.get_index(string("4321")), 4321);
}

// Reserving room for more than five items makes the index first; every item, the first
// five included, is then found through it, and a repeated key keeps its place.
TEST(Dictionary, reserved_index_holds_every_item) {
  tool::dictionary<string, int> d;
  d.reserve(8);
  EXPECT_TRUE(d.has_index());
  for (int i = 0; i < 7; ++i) d.set(string(std::to_string(i).c_str()), i);
  // The hash comes from the caller and must be the one the dictionary would take from the key
  // itself. "2" is already at place 2, so its value becomes 20 and the size stays 7.
  d.set_hashed(string("2"), tool::hash_of(tool::chars("2")), 20);
  EXPECT_EQ(d.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d.get_index(string(std::to_string(i).c_str())), i) << i;
  EXPECT_EQ(d.value_at(2), 20);
}

TEST(Dictionary, positional_items_are_found_under_the_default_key) {
  tool::dictionary<int32_t, int> d;
  for (int32_t k = 1; k <= 8; ++k) d.set(k, k * 10);
  ASSERT_TRUE(d.has_index());
  // Keys 1 to 8 fill places 0 to 7. The pushed value lands at 8 under key 0, the default for
  // integers, so set(0, 9) then overwrites it and adds nothing.
  EXPECT_EQ(d.push_value(7), 8);
  EXPECT_EQ(d.get_index(0), 8);
  d.set(0, 9);
  EXPECT_EQ(d.value_at(8), 9);
  EXPECT_EQ(d.size(), 9u);
}

TEST(Dictionary, RemovingKeepsTheOrderOfTheRest) {
  // Four items stay below the size at which an index appears and forty lie above it, so both ways
  // of searching are covered.
  for (int n : {4, 40}) {
    tool::dictionary<string, int> d;
    for (int i = 0; i < n; ++i) d.set(string(std::to_string(i).c_str()), i);
    EXPECT_TRUE(d.remove(string("2")));
    EXPECT_FALSE(d.remove(string("2")));
    EXPECT_EQ(d.size(), size_t(n - 1));
    EXPECT_EQ(d.value_at(2), 3) << n;
    // Keys before the removed one keep their index, "2" itself gives -1, and later ones move down
    // by one.
    for (int i = 0; i < n; ++i) EXPECT_EQ(d.get_index(string(std::to_string(i).c_str())), i == 2 ? -1 : i < 2 ? i : i - 1);
  }
}

TEST(Pool, interns_equal_items_once) {
  tool::pool<ustring> p;
  ustring a(u"width"), b(u"wid");
  // Built in two steps so that the text is equal to "width" without being the same string object.
  b.append(u"th");
  int64_t i = p.find_or_add(a);
  EXPECT_EQ(p.find_or_add(b), i);
  // With false the missing item is not added. The next call shows it, as "height" still gets index
  // 1.
  EXPECT_EQ(p.find_or_add(ustring(u"height"), false), -1);
  EXPECT_EQ(p.find_or_add(ustring(u"height")), 1);
  EXPECT_TRUE(p.item_at(1) == u"height");
  EXPECT_EQ(p.size(), 2u);
}

}  // namespace
