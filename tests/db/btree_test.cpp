/*
 * Checks the store's B-tree indexes through the dbs_ calls and, further down, through the page
 * functions themselves. The random runs feed the same inserts and removals to an index and to a
 * std::map model, then compare what dbs_find and the cursors return with the model's ids. Keys
 * travel as std::string holding their raw bytes whatever the key type, so the type has to be
 * passed beside them. Object ids start at 1, because 0 ends a cursor walk and means any object in
 * a removal. The fixed cases pin down where pages split, how cursors meet changes and what edits
 * in place leave in a page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <random>

#include "db/index_key.h"
#include "db/storage.h"
#include "db/support/test_store.h"
#include "db/support/tree_check.h"

namespace {

using namespace db;
using db_test::test_store;

// Orders the model with the index's own key comparison, so that walking the map gives the order of
// the tree. The type has no default: a model must be constructed with a key_order that carries it.
struct key_order {
  uint8_t type;
  bool operator()(const std::string& a, const std::string& b) const {
    return compare_keys(type, reinterpret_cast<const uint8_t*>(a.data()), uint32_t(a.size()),
                        reinterpret_cast<const uint8_t*>(b.data()), uint32_t(b.size())) < 0;
  }
};

// What an index must hold: the ids of each key, the last inserted first.
using index_model = std::map<std::string, std::deque<uint32_t>, key_order>;

// The bytes are those of v in memory, and sizeof v becomes the key length, so the caller must cast
// to the exact width of the key type: uint8_t for a boolean, int64_t for a date.
template <typename T>
std::string key_of(T v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Works out by a plain scan what a range query has to return. A null bound leaves that side open,
// and an exclusive bound also drops the keys equal to it.
std::vector<uint32_t> ids_of(const index_model& m, const std::string* low, bool low_in, const std::string* high, bool high_in,
                             bool ascending) {
  std::vector<uint32_t> out;
  key_order less = m.key_comp();
  for (const auto& [key, ids] : m) {
    if (low && (less(key, *low) || (!low_in && !less(*low, key)))) continue;
    if (high && (less(*high, key) || (!high_in && !less(key, *high)))) continue;
    out.insert(out.end(), ids.begin(), ids.end());
  }
  // The whole list is turned round, not just the keys, so the ids of equal keys come out reversed
  // too: key 7 with ids 3, 2, 1 is expected as 1, 2, 3 in a descending walk.
  if (!ascending) std::reverse(out.begin(), out.end());
  return out;
}

// Keys of a type, drawn from a domain small enough for duplicates and with the type's extremes.
struct key_source {
  uint8_t type;
  uint32_t domain;
  uint32_t long_keys;  // strings: this many bytes and up, towards 2040
  std::string operator()(std::mt19937& r) const {
    uint32_t v = r() % domain;
    switch (type) {
      case db_boolean: return key_of(uint8_t(v & 1));
      // Values 0 and 1 become the two extremes and the rest centre on zero: with a domain of 4000,
      // v = 2 gives -1998 and v = 3999 gives 1999.
      case db_int32: return key_of(v == 0 ? INT32_MIN : v == 1 ? INT32_MAX : int32_t(v) - int32_t(domain / 2));
      // An odd multiplier maps 32-bit values one to one, so different v stay different keys while
      // neighbours land far apart over the whole unsigned range.
      case db_object_ref: return key_of(v * 2654435761u);
      case db_int64:
      case db_date: return key_of(v == 0 ? INT64_MIN : int64_t(v - domain / 2) * 1000000007LL);
      case db_double: return key_of(v == 0 ? -1e300 : (double(v) - domain / 2.0) / 7.0);
      default: {
        // With long_keys 2028 the lengths run from 2028 to 2040, with 2040 they are all 2040, and
        // with 0 they run from 0 to 23, so the empty key occurs as well.
        uint32_t length = long_keys ? long_keys + v % (db_max_key_length - long_keys + 1) : v % 24;
        std::string s(length, 'k');
        // At most the first six bytes vary. Long keys therefore share a tail of 'k', and short
        // ones repeat often enough to give duplicates.
        for (size_t i = 0; i < std::min<size_t>(length, 6); ++i) s[i] = char(r() % (type == db_binary ? 256 : 26) + 'a' * (type != db_binary));
        return s;
      }
    }
  }
};

// A null key asks for the whole index. The result pointer has no initial value here, so dbs_find
// must set it even when it refuses the key, since it is read and freed in either case.
std::vector<uint32_t> find_all(dbStore* db, uint32_t index, uint8_t type, const std::string* key) {
  uint32_t* results;
  uint32_t n = dbs_find(db, index, type, key ? key->data() : nullptr, key ? uint32_t(key->size()) : 0, &results);
  std::vector<uint32_t> ids(results, results + n);
  dbs_free_results(results);
  return ids;
}

std::vector<uint32_t> walk_cursor(dbStore* db, uint32_t index, uint8_t type, const std::string* low, bool low_in,
                                  const std::string* high, bool high_in, bool ascending) {
  dbIndexCursor* c = dbs_open_cursor(db, index, type, low ? low->data() : nullptr, low ? uint32_t(low->size()) : 0, low_in,
                                     high ? high->data() : nullptr, high ? uint32_t(high->size()) : 0, high_in, ascending);
  std::vector<uint32_t> ids;
  // A value that the runs do not expect, so that a cursor that failed to open can't pass for an
  // empty range.
  if (!c) return {0xDEAD};
  while (uint32_t id = dbs_cursor_next(c)) ids.push_back(id);
  dbs_close_cursor(c);
  return ids;
}

// Seeded inserts and removals against the model, the tree's invariants checked after each step,
// growing past several pages and shrinking back to nothing.
void run_against_model(const key_source& keys, bool unique, uint32_t peak, uint32_t seed) {
  SCOPED_TRACE("type " + std::to_string(keys.type) + (unique ? " unique" : " non-unique") + " seed " + std::to_string(seed));
  test_store s;
  ASSERT_TRUE(s.open());
  dbStore* db = s.store.get();
  uint32_t index = dbs_create_index(db, keys.type, unique);
  ASSERT_NE(index, 0u);
  index_model model(key_order{keys.type});
  size_t size = 0;
  std::mt19937 r(seed);
  uint32_t next_object = 1;
  bool growing = true;
  // Inserts outnumber removals three to one until the index holds peak entries, or until 8 * peak
  // steps have gone by, which ends the growth when refused duplicates hold the size down. Then the
  // odds turn round, and the loop ends when the last entry is gone.
  for (int step = 0; growing || size > 0; ++step) {
    if (size >= peak || step > 8 * int(peak)) growing = false;
    bool insert = growing ? r() % 4 != 0 : r() % 4 == 0;
    std::string key = keys(r);
    if (insert) {
      uint32_t object = next_object++;
      bool replace = r() % 8 == 0;
      bool ok = dbs_insert(db, index, key.data(), keys.type, uint32_t(key.size()), object, replace);
      auto it = model.find(key);
      bool exists = it != model.end() && !it->second.empty();
      // A unique index may refuse just one thing: a key it already holds, inserted without
      // replace.
      ASSERT_EQ(ok, !unique || replace || !exists) << "step " << step;
      // A replacement leaves the number of entries as it was. The newest id of the key gives way
      // to the new one, in a non-unique index too: ids 9, 4 and object 12 become 12, 4.
      if (ok && exists && (replace || unique)) {
        it->second.front() = object;
      } else if (ok) {
        model[key].push_front(object);
        ++size;
      }
    } else if (size) {
      auto it = model.begin();
      // Draws a key first and then one of its ids, so the entry removed can sit in the middle of a
      // run of equal keys. A size above zero means the model is not empty, which keeps the modulo
      // valid.
      std::advance(it, r() % model.size());
      if (it->second.empty()) continue;
      key = it->first;
      uint32_t object = it->second[r() % it->second.size()];
      // Object 0 is tried on unique indexes alone, because a non-unique index refuses a removal
      // that names no object.
      bool any = unique && r() % 2;
      ASSERT_TRUE(dbs_remove(db, index, key.data(), keys.type, uint32_t(key.size()), any ? 0 : object)) << "step " << step;
      auto& ids = it->second;
      ids.erase(std::find(ids.begin(), ids.end(), object));
      // Emptied keys leave the model, since the next removal draws from its keys and expects ids
      // behind them.
      if (ids.empty()) model.erase(it);
      --size;
    }
    size_t entries = 0;
    ASSERT_EQ(db_test::check_tree(*db, index, entries), "") << "step " << step;
    ASSERT_EQ(entries, size) << "step " << step;
    // Reading back the whole index at every step would be slow, so it happens every 64th step, and
    // also while fewer than three entries are left, where the root is about to vanish or has just
    // done so.
    if (step % 64 == 0 || size < 3) {
      ASSERT_EQ(find_all(db, index, keys.type, nullptr), ids_of(model, nullptr, true, nullptr, true, true)) << "step " << step;
      std::string low = keys(r), high = keys(r);
      // The bounds must be in order for the range to make sense. They may still be equal, and with
      // an exclusive end the range is then empty.
      if (key_order{keys.type}(high, low)) std::swap(low, high);
      bool low_in = r() % 2, high_in = r() % 2, ascending = r() % 2;
      ASSERT_EQ(walk_cursor(db, index, keys.type, &low, low_in, &high, high_in, ascending),
                ids_of(model, &low, low_in, &high, high_in, ascending))
          << "step " << step;
      ASSERT_EQ(walk_cursor(db, index, keys.type, nullptr, true, &high, high_in, ascending),
                ids_of(model, nullptr, true, &high, high_in, ascending));
      // Looks up the key this step inserted or removed, bounded on both sides by itself.
      ASSERT_EQ(find_all(db, index, keys.type, &key), ids_of(model, &key, true, &key, true, true));
    }
  }
  // (string trees keep pages of long keys whose parents held one child and no key)
  if (key_size(keys.type) || !keys.long_keys) {
    ASSERT_EQ(dbBtree(*db, index).root(), 0u) << "an emptied tree has no pages";
  }
  ASSERT_TRUE(s->commit());
}

// The peak is the number of entries, duplicates included, at which a run turns from growing to
// shrinking.
struct model_case {
  key_source keys;
  uint32_t peak;
};

// Each key type in a unique and a non-unique index, past one and a half full pages of its keys
// (511 four-byte, 817 one-byte and 340 eight-byte keys a page), so that leaves split, merge and
// share their keys.
void run_cases(std::initializer_list<model_case> cases, uint32_t seed) {
  for (const auto& c : cases)
    for (bool unique : {true, false}) {
      // Booleans have two keys, so a unique index could not hold more than two entries and would
      // never come near the peak.
      if (unique && c.keys.type == db_boolean) continue;
      run_against_model(c.keys, unique, c.peak, seed++);
      // A failed ASSERT returns from run_against_model alone, so the loop has to look for it, or
      // the later cases would run on after the failure.
      if (::testing::Test::HasFatalFailure()) return;
    }
}

// The first domain is small against its peak and gives many duplicates; the second, 100000 values
// for 700 entries, gives mostly distinct keys.
TEST(Btree, FourByteKeysAgainstAModel) { run_cases({{{db_int32, 4000, 0}, 800}, {{db_object_ref, 100000, 0}, 700}}, 1); }

TEST(Btree, OneAndEightByteKeysAgainstAModel) {
  run_cases({{{db_boolean, 2, 0}, 1250}, {{db_int64, 3000, 0}, 520}, {{db_date, 4000, 0}, 450}, {{db_double, 5000, 0}, 450}}, 10);
}

TEST(Btree, StringKeysAgainstAModel) {
  // long keys: two or one to a page, and three that no two pages can hold when cut in two
  run_cases({{{db_string, 5000, 0}, 700}, {{db_binary, 300, 0}, 500}, {{db_string, 400, 2040}, 60}, {{db_binary, 400, 2028}, 60}}, 20);
}

}  // namespace

namespace {

struct index_fixture {
  test_store s;
  dbStore* db;
  // ASSERT_TRUE returns from its function and can't be used in a constructor, hence EXPECT_TRUE.
  index_fixture() {
    EXPECT_TRUE(s.open());
    db = s.store.get();
  }
  bool put(uint32_t index, int32_t key, uint32_t object, bool replace = false) {
    return dbs_insert(db, index, &key, db_int32, 4, object, replace);
  }
  std::vector<uint32_t> get(uint32_t index, int32_t key) {
    std::string k = key_of(key);
    return find_all(db, index, db_int32, &k);
  }
};

// Equal keys keep their ids newest first, and removing id 2 from 3, 2, 1 must leave the order of
// the others alone. Object 0 is accepted where a key has a single entry, and refused where it
// would be ambiguous.
TEST(Btree, UniqueAndNonUniqueEntries) {
  index_fixture f;
  uint32_t unique = dbs_create_index(f.db, db_int32, true), many = dbs_create_index(f.db, db_int32, false);
  EXPECT_TRUE(f.put(unique, 5, 100));
  EXPECT_FALSE(f.put(unique, 5, 101)) << "a second insert of a key";
  EXPECT_TRUE(f.put(unique, 5, 102, true)) << "replaced";
  EXPECT_EQ(f.get(unique, 5), std::vector<uint32_t>{102});
  for (uint32_t object : {1, 2, 3}) EXPECT_TRUE(f.put(many, 7, object));
  EXPECT_EQ(f.get(many, 7), (std::vector<uint32_t>{3, 2, 1})) << "each insert goes before the equal keys";
  int32_t seven = 7;
  EXPECT_FALSE(dbs_remove(f.db, many, &seven, db_int32, 4, 0));
  EXPECT_EQ(f.s.last_error(), "4: Associated object should be specified to perform remove from non-unique index");
  EXPECT_TRUE(dbs_remove(f.db, many, &seven, db_int32, 4, 2));
  EXPECT_EQ(f.get(many, 7), (std::vector<uint32_t>{3, 1}));
  EXPECT_FALSE(dbs_remove(f.db, unique, &seven, db_int32, 4, 0)) << "no key 7";
  int32_t five = 5;
  EXPECT_TRUE(dbs_remove(f.db, unique, &five, db_int32, 4, 0)) << "any object of a unique key";
  EXPECT_TRUE(dbs_is_unique(f.db, unique));
  EXPECT_FALSE(dbs_is_unique(f.db, many));
  EXPECT_EQ(dbs_index_type(f.db, many), db_int32);
}

// The length limit is inclusive: 2040 bytes go in and 2041 do not. A key of the wrong type is
// refused alike by insert, find and cursor, with find giving no ids and the cursor call a null
// pointer.
TEST(Btree, KeysThatAreRefused) {
  index_fixture f;
  uint32_t strings = dbs_create_index(f.db, db_string, false), ints = dbs_create_index(f.db, db_int32, true);
  std::string longest(db_max_key_length, 'x'), too_long(db_max_key_length + 1, 'x');
  EXPECT_TRUE(dbs_insert(f.db, strings, longest.data(), db_string, uint32_t(longest.size()), 1, false));
  EXPECT_FALSE(dbs_insert(f.db, strings, too_long.data(), db_string, uint32_t(too_long.size()), 1, false));
  EXPECT_EQ(f.s.last_error(), "4: Size of string key is too large");
  EXPECT_FALSE(dbs_insert(f.db, ints, "ab", db_string, 2, 1, false));
  EXPECT_EQ(f.s.last_error(), "4: Type of the key doesn't match index type");
  std::string key = "ab";
  EXPECT_TRUE(find_all(f.db, ints, db_string, &key).empty());
  EXPECT_EQ(f.s.last_error(), "4: Type of the key doesn't match index type");
  EXPECT_EQ(dbs_open_cursor(f.db, ints, db_string, "a", 1, true, nullptr, 0, true, true), nullptr);
  EXPECT_FALSE(f.put(0, 1, 1)) << "index id 0";
  EXPECT_EQ(dbs_create_index(f.db, 12, true), 0u) << "no such key type";
}

// A full leaf splits at half a page, except under a key past the last of the rightmost leaf:
// that one starts the new rightmost leaf, and the full leaf stays full.
TEST(Btree, LeavesSplitWhereTheKeysArrive) {
  // Both cases insert 512 keys, one more than a leaf of 511 holds, so the last insert makes the
  // one split. Ascending it leaves 511 and 1, descending 255 and 257.
  struct {
    const char* name;
    int32_t first, step;
    uint32_t left, right;
  } cases[] = {{"ascending", 0, 1, 511, 1}, {"descending", 511, -1, 255, 257}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    index_fixture f;
    uint32_t index = dbs_create_index(f.db, db_int32, true);
    for (int32_t i = 0, k = c.first; i < 512; ++i, k += c.step) ASSERT_TRUE(f.put(index, k, uint32_t(k) + 1));
    dbBtree tree(*f.db, index);
    ASSERT_EQ(tree.height(), 2u);
    // Levels count from the leaves, which are level 1, so the root of a tree of height 2 is read
    // as level 2. The page comes back pinned and has to be unpinned by the caller.
    const uint8_t* root = tree.page(tree.root(), 2);
    btree_page view(root, db_int32, true);
    ASSERT_EQ(view.count(), 1u);
    // An inner page has one child more than it has keys, so count() of 1 means children 0 and 1.
    // Their ids are copied before the unpin, as the view reads the page's own memory.
    uint32_t left = view.id(0), right = view.id(1);
    f.db->cache().unpin(root);
    for (auto [id, keys] : {std::pair{left, c.left}, {right, c.right}}) {
      const uint8_t* leaf = tree.page(id, 1);
      EXPECT_EQ(btree_page(leaf, db_int32, false).count(), keys);
      f.db->cache().unpin(leaf);
    }
  }
}

// Keys inserted in order fill their pages, at every level and for strings too; removing them
// again in any order merges the short rightmost pages back, the tree checked at every step.
TEST(Btree, AscendingInsertsFillPages) {
  // The limits lie just above the fewest pages possible. An int32 leaf holds 511 keys, so 20000
  // need 40 leaves and a root; a string entry takes 12 + 8 bytes, 204 to a leaf, so 8000 also need
  // 40 and a root. Leaves left half full would need nearly twice as many.
  struct {
    uint8_t type;
    uint32_t count, most_pages;
  } cases[] = {{db_int32, 20000, 45}, {db_string, 8000, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    index_fixture f;
    uint32_t index = dbs_create_index(f.db, c.type, true);
    auto key_of_n = [&](uint32_t n) {
      char digits[16];
      // The zero padding makes the byte order of the strings agree with the order of n; without it
      // "10" would sort before "9" and the inserts would not be ascending.
      snprintf(digits, sizeof digits, "key-%08u", n);
      return c.type == db_int32 ? key_of(int32_t(n)) : std::string(digits);
    };
    for (uint32_t n = 0; n < c.count; ++n) {
      std::string k = key_of_n(n);
      ASSERT_TRUE(dbs_insert(f.db, index, k.data(), c.type, uint32_t(k.size()), n + 1, false));
    }
    size_t entries = 0;
    ASSERT_EQ(db_test::check_tree(*f.db, index, entries), "");
    EXPECT_LE(db_test::tree_pages(*f.db, index).size(), c.most_pages);
    std::vector<uint32_t> order(c.count);
    for (uint32_t n = 0; n < c.count; ++n) order[n] = n;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    for (uint32_t i = 0; i < c.count; ++i) {
      std::string k = key_of_n(order[i]);
      ASSERT_TRUE(dbs_remove(f.db, index, k.data(), c.type, uint32_t(k.size()), 0));
      // Checking a tree of this size after each removal would be slow, so it is done every 499th
      // time and for the last 299 removals, when the tree loses its upper levels.
      if (i % 499 == 0 || c.count - i < 300) {
        ASSERT_EQ(db_test::check_tree(*f.db, index, entries), "") << "removal " << i;
      }
    }
    EXPECT_EQ(dbBtree(*f.db, index).root(), 0u);
  }
}

// Keys of 2040 bytes fill a page each: the tree grows far past eight levels, and cursors walk it.
TEST(Btree, DeepTreesOfLongKeys) {
  index_fixture f;
  uint32_t index = dbs_create_index(f.db, db_binary, true);
  std::vector<uint32_t> ascending;
  for (uint32_t i = 0; i < 600; ++i) {
    std::string key(db_max_key_length, char(i % 7));
    // The high byte goes first so that comparing bytes gives the order of i: 255 is 00 FF and 256
    // is 01 00. The expected walk depends on this.
    key[0] = char(i >> 8), key[1] = char(i);
    ASSERT_TRUE(dbs_insert(f.db, index, key.data(), db_binary, uint32_t(key.size()), i + 1, false));
    ascending.push_back(i + 1);
  }
  // A parent with room for one such key has two children, and eight levels of that would not reach
  // 600 leaves.
  EXPECT_GT(dbBtree(*f.db, index).height(), 8u);
  EXPECT_EQ(walk_cursor(f.db, index, db_binary, nullptr, true, nullptr, true, true), ascending);
  std::reverse(ascending.begin(), ascending.end());
  EXPECT_EQ(walk_cursor(f.db, index, db_binary, nullptr, true, nullptr, true, false), ascending);
}

// Two keys that fill a leaf and a third between them that no cut in two pages can hold: the
// leaf splits into three.
TEST(Btree, ThreeLongKeysSplitIntoThreePages) {
  // A page has 4088 bytes for entries, and a string entry takes its length plus 8. Keys a and c
  // take 2047 + 2041 = 4088 and fill the leaf. Key b takes 2048, which makes 4095 with a and 4089
  // with c, so b has to stand alone.
  index_fixture f;
  uint32_t index = dbs_create_index(f.db, db_string, true);
  std::string a(2039, 'a'), b(2040, 'b'), c(2033, 'c');
  // The middle key goes in last, when the leaf is full. Each object id is its key's length, so the
  // walk shows the order of the keys.
  for (const std::string* key : {&a, &c, &b})
    ASSERT_TRUE(dbs_insert(f.db, index, key->data(), db_string, uint32_t(key->size()), uint32_t(key->size()), false));
  size_t entries;
  EXPECT_EQ(db_test::check_tree(*f.db, index, entries), "");
  EXPECT_EQ(walk_cursor(f.db, index, db_string, nullptr, true, nullptr, true, true), (std::vector<uint32_t>{2039, 2040, 2033}));
}

// A cursor whose index changes under it goes on where its pages still hold, and ends where
// they do not; it never reads what is no longer a page of the tree.
TEST(Btree, CursorsOutliveChangesOfTheirIndex) {
  struct {
    const char* name;
    void (*change)(index_fixture&, uint32_t);
  } cases[] = {
      {"cleared", [](index_fixture& f, uint32_t index) { dbs_clear_index(f.db, index); }},
      {"most keys removed",
       [](index_fixture& f, uint32_t index) {
         // Steps by 1 from multiples of 3 and by 2 from the number after, visiting 0, 1, 3, 4, 6,
         // 7 and so on. It removes 1000 of the 1500 keys and leaves 2, 5, 8 and onwards.
         for (int32_t k = 0; k < 1500; k += 1 + k % 3) dbs_remove(f.db, index, &k, db_int32, 4, 0);
       }},
      {"grown", [](index_fixture& f, uint32_t index) {
         for (int32_t k = 2000; k < 4000; ++k) f.put(index, k, 1);
       }}};
  for (const auto& c : cases) {
    for (bool ascending : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (ascending ? ", ascending" : ", descending"));
      index_fixture f;
      uint32_t index = dbs_create_index(f.db, db_int32, true);
      for (int32_t k = 0; k < 1500; ++k) ASSERT_TRUE(f.put(index, k, uint32_t(k) + 1));
      dbIndexCursor* cursor = dbs_open_cursor(f.db, index, db_int32, nullptr, 0, true, nullptr, 0, true, ascending);
      ASSERT_TRUE(cursor);
      // The 1500 ascending inserts leave leaves of 511, 511 and 478 keys, so 300 steps from either
      // end stop the cursor in the middle of a leaf when the change comes.
      for (int i = 0; i < 300; ++i) ASSERT_NE(dbs_cursor_next(cursor), 0u);
      c.change(f, index);
      // Which ids still come is left open; the test asks that the walk ends. The index holds at
      // most 3500 entries, so 10000 steps mean that the cursor runs in circles.
      int steps = 0;
      while (dbs_cursor_next(cursor) && steps < 10000) ++steps;
      EXPECT_LT(steps, 10000);
      dbs_close_cursor(cursor);
    }
  }
}

}  // namespace

namespace {

using page_bytes = std::array<uint8_t, 4096>;
using leaf_items = std::vector<std::pair<std::string, uint32_t>>;

// The page starts out zeroed, so that two pages with the same entries can be compared byte by
// byte, unused space included.
page_bytes leaf_of(uint8_t type, const leaf_items& entries) {
  btree_node n(type, false);
  for (const auto& [key, id] : entries) n.items.push_back({reinterpret_cast<const uint8_t*>(key.data()), uint32_t(key.size()), id});
  page_bytes page{};
  n.write(page.data());
  return page;
}

leaf_items leaf_entries(const page_bytes& page, uint8_t type) {
  btree_page view(page.data(), type, false);
  EXPECT_TRUE(view.valid());
  leaf_items out;
  for (uint32_t i = 0; i < view.count(); ++i)
    out.push_back({std::string(reinterpret_cast<const char*>(view.key(i)), view.key_length(i)), view.id(i)});
  return out;
}

// A key taken out of a leaf in place leaves the page a rewrite would (fixed-size keys), or the
// same entries with the string bytes still packed, so that later inserts in place find room.
TEST(BtreePage, RemovalInPlaceKeepsThePagePacked) {
  const leaf_items ints = {{key_of(int32_t(-5)), 3}, {key_of(int32_t(0)), 1}, {key_of(int32_t(7)), 4}, {key_of(int32_t(9)), 2}};
  // Not in key order, and with the empty key twice: the page functions under test go by position
  // and do not compare keys. Empty keys check entries that own no string bytes.
  const leaf_items strings = {{"", 5}, {"alpha", 1}, {"be", 6}, {"", 2}, {"gamma-delta", 4}, {"z", 3}};
  struct {
    uint8_t type;
    const leaf_items& entries;
  } cases[] = {{db_int32, ints}, {db_string, strings}};
  for (const auto& c : cases)
    for (uint32_t i = 0; i < c.entries.size(); ++i) {
      SCOPED_TRACE("type " + std::to_string(c.type) + ", position " + std::to_string(i));
      page_bytes page = leaf_of(c.type, c.entries);
      ASSERT_TRUE(remove_from_leaf(page.data(), c.type, i));
      leaf_items expected = c.entries;
      expected.erase(expected.begin() + i);
      EXPECT_EQ(leaf_entries(page, c.type), expected);
      // For fixed-size keys the whole page must match, so a removal also has to leave the freed
      // slot as a fresh write leaves it.
      if (key_size(c.type)) EXPECT_TRUE(page == leaf_of(c.type, expected)) << "the page a rewrite makes";
      std::string added = key_size(c.type) ? key_of(int32_t(1000)) : "added";
      // Inserting at the position equal to the count appends. It shows that the space of the
      // removed entry can be used again.
      ASSERT_TRUE(insert_into_page(page.data(), c.type, false, uint32_t(expected.size()),
                                   reinterpret_cast<const uint8_t*>(added.data()), uint32_t(added.size()), 7));
      expected.push_back({added, 7});
      EXPECT_EQ(leaf_entries(page, c.type), expected);
      uint32_t used = 0;
      // The page header is not counted. Without "alpha" and with "added", the strings have 19
      // bytes in six entries, so 19 + 6 * 8 = 67.
      for (const auto& e : expected) used += key_size(c.type) ? key_size(c.type) + 4 : uint32_t(e.first.size()) + 8;
      EXPECT_EQ(page_used(page.data(), c.type, false), used);
    }
}

// String bytes that are not packed against the page's end are left for a rewrite.
TEST(BtreePage, AnUnpackedLeafIsLeftAsItWas) {
  page_bytes page = leaf_of(db_string, {{"one", 1}, {"two", 2}});
  // Skips the 8 header bytes and the first entry's 8-byte slot, then goes 6 bytes into the second
  // slot.
  page[8 + 8 + 6] = 0;  // the second key's offset, below the packed bytes
  const page_bytes before = page;
  // A refusal must come before the first write to the page, because the rewrite that follows
  // starts from its entries.
  EXPECT_FALSE(remove_from_leaf(page.data(), db_string, 1));
  EXPECT_TRUE(page == before);
}

}  // namespace
