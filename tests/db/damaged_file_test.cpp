/*
 * Builds one small database, keeps its bytes with maps of what was written, and reads altered
 * copies of it back against those maps. The sample is made once and shared, so each test works on
 * its own copy of the bytes. wrong_read is the common judge: a read passes if it is right or if it
 * added an error report. One test damages the bytes at random, the other turns the headers to the
 * format without checksums and then also writes to the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "db/storage.h"
#include "db/support/test_store.h"

namespace {

using db_test::body_of;
using db_test::record_of;
using db_test::test_store;

// A small database of every kind of page: records inside one page and across pages, an integer
// index of two levels and a string index of a few leaves, the root listing the records and both
// indexes; with what each read must give.
struct sample {
  std::vector<uint8_t> file;
  std::map<uint32_t, std::string> bodies;
  // Two numbers lead to each record, an even one and the odd one after it, while a record has one
  // name: 600 numbers, 300 names, 300 records.
  std::map<int32_t, uint32_t> numbers;
  std::map<std::string, uint32_t> names;
  uint32_t root = 0, by_number = 0, by_name = 0;
};

// 1009 is prime and does not divide 7919, so different n below 1009 give different remainders and
// the names stay unique, though in scattered order. For n = 2, 15838 % 1009 is 703 and 2 % 7 * 3
// is 6, giving "name 703------".
std::string sample_name(int32_t n) { return "name " + std::to_string(n * 7919 % 1009) + std::string(n % 7 * 3, '-'); }

const sample& sample_file() {
  static const sample made = [] {
    sample m;
    test_store s;
    s.open();
    m.by_number = db::dbs_create_index(s.store.get(), db::db_int32, true);
    m.by_name = db::dbs_create_index(s.store.get(), db::db_string, false);
    for (int32_t n = 0; n < 600; ++n) {
      // An odd n takes the id stored for n - 1, so 1 shares the record of 0. An even n gets 0 here
      // and allocates a new record below.
      uint32_t id = n % 2 ? m.numbers[n - 1] : 0;
      if (!id) {
        // Every fiftieth n gets 5000 filler characters, more than a 4096-byte page holds; the
        // others get at most 22.
        std::string body = "record " + std::to_string(n) + std::string(n % 50 == 0 ? 5000 : n % 23, 'x');
        id = s->allocate_object(record_of(4099, body));
        m.bodies[id] = body;
      }
      m.numbers[n] = id;
      db::dbs_insert(s.store.get(), m.by_number, &n, db::db_int32, 4, id, false);
      if (n % 2) continue;
      std::string name = sample_name(n);
      m.names[name] = id;
      db::dbs_insert(s.store.get(), m.by_name, name.data(), db::db_string, uint32_t(name.size()), id, false);
    }
    std::string listing;
    // The listing holds raw 4-byte ids, the two indexes first and then the records: 302 ids, or
    // 1208 bytes. wrong_read checks that length.
    for (uint32_t id : {m.by_number, m.by_name}) listing.append(reinterpret_cast<const char*>(&id), 4);
    for (auto& [id, body] : m.bodies) listing.append(reinterpret_cast<const char*>(&id), 4);
    m.root = s->allocate_object(record_of(4099, listing));
    s->set_root(m.root);
    // The close has to come before the copy below, which takes the bytes the disk holds durably.
    s->close();
    m.file = s.disk->files[0].durable;
    return m;
  }();
  return made;
}

// Reads everything from a damaged copy opened read-only; each read either reports an error or
// gives what was written. Answers the first read that gave something else without an error.
std::string wrong_read(const std::vector<uint8_t>& file) {
  const sample& m = sample_file();
  test_store s;
  s.disk->files[0].durable = s.disk->files[0].current = file;
  // A file that is refused gives no answer at all, so it cannot give a wrong one.
  if (!s.open(false)) return "";
  db::dbStore* db = s.store.get();
  // Counting starts after the open, so reports made while opening do not excuse a wrong read
  // later.
  size_t errors = s.errors.size();
  // true when the read failed with a report, or gave the right answer
  auto sound = [&](bool right) {
    // Only reports added since the previous call count, and the baseline then moves on. Call this
    // exactly once after each read, or one read's report would cover for another.
    bool reported = s.errors.size() > errors;
    errors = s.errors.size();
    return right || reported;
  };
  auto load = [&](uint32_t id, std::string& body) {
    try {
      body = body_of(s->load_object(id));
    } catch (const db::dbException&) {
      // This text equals no sample body and has not the root's length, so a load that throws
      // passes only if an error was reported too.
      body = "<error>";
    }
  };
  std::string body;
  load(m.root, body);
  if (!sound(s->root_object() == m.root && body.size() == 4 * (2 + m.bodies.size()))) return "the root";
  for (auto& [id, expected] : m.bodies) {
    load(id, body);
    if (!sound(body == expected)) return "record " + std::to_string(id);
  }
  for (auto& [n, id] : m.numbers) {
    uint32_t* ids;
    uint32_t count = db::dbs_find(db, m.by_number, db::db_int32, &n, 4, &ids);
    // The count is tested first, so ids[0] is not read when nothing was found.
    bool right = count == 1 && ids[0] == id;
    db::dbs_free_results(ids);
    if (!sound(right)) return "number " + std::to_string(n);
  }
  for (auto& [name, id] : m.names) {
    uint32_t* ids;
    uint32_t count = db::dbs_find(db, m.by_name, db::db_string, name.data(), uint32_t(name.size()), &ids);
    bool right = count == 1 && ids[0] == id;
    db::dbs_free_results(ids);
    if (!sound(right)) return "name " + name;
  }
  for (bool ascending : {true, false}) {
    std::vector<uint32_t> walked, expected;
    // The map iterates in the order of its keys, which is the order the ascending cursor must
    // follow; the descending walk must give the exact reverse. A walk that ends early differs from
    // this list and needs a report to pass.
    for (auto& [name, id] : m.names) expected.push_back(id);
    if (!ascending) std::reverse(expected.begin(), expected.end());
    db::dbIndexCursor* c = db::dbs_open_cursor(db, m.by_name, db::db_string, nullptr, 0, true, nullptr, 0, true, ascending);
    while (uint32_t id = db::dbs_cursor_next(c)) walked.push_back(id);
    db::dbs_close_cursor(c);
    if (!sound(walked == expected)) return ascending ? "the names ascending" : "the names descending";
  }
  s->close();
  return "";
}

// Seeded damage of every kind: a byte flipped, the file cut short, a page zeroed. None of them
// gives a wrong answer.
TEST(DamagedFiles, ReadOnlyOpensReportErrorsOrReadWhatWasWritten) {
  const std::vector<uint8_t>& good = sample_file().file;
  // The undamaged file must pass first, or the failures below would say nothing about the damage.
  ASSERT_EQ(wrong_read(good), "");
  // One generator runs through all the cases, so the fixed seed repeats the same damage each time,
  // but changing a case count or the order of kinds changes the damage that follows.
  std::mt19937 random(70);
  struct {
    const char* kind;
    int cases;
    // Each function changes the copy in place. The flip uses a mask from 1 to 255, never 0, so the
    // byte always changes; the cut always leaves fewer bytes than before, possibly none.
    void (*damage)(std::vector<uint8_t>&, std::mt19937&);
  } kinds[] = {
      {"byte flipped", 100, [](std::vector<uint8_t>& f, std::mt19937& r) { f[r() % f.size()] ^= uint8_t(1 + r() % 255); }},
      {"cut short", 100, [](std::vector<uint8_t>& f, std::mt19937& r) { f.resize(r() % f.size()); }},
      {"page zeroed", 50,
       [](std::vector<uint8_t>& f, std::mt19937& r) {
         // The page is any whole page of the file, those with the header copies included.
         size_t page = r() % (f.size() / 4096);
         std::fill(f.begin() + page * 4096, f.begin() + page * 4096 + 4096, 0);
       }},
  };
  for (const auto& kind : kinds) {
    for (int i = 0; i < kind.cases; ++i) {
      std::vector<uint8_t> file = good;
      kind.damage(file, random);
      ASSERT_EQ(wrong_read(file), "") << kind.kind << ", case " << i;
    }
  }
}

// A file of the format without checksums (`initialized` 1): read as it is, changed and read again.
TEST(DamagedFiles, FilesWithoutChecksumsStayReadableAndWritable) {
  std::vector<uint8_t> file = sample_file().file;
  // Both copies of the header are changed, so that the two agree on the format whichever an open
  // goes by.
  for (uint32_t page : {0u, 4096u}) {
    db::dbFileHeader h;
    memcpy(&h, file.data() + page, sizeof h);
    h.initialized = db::db_initialized;
    // Computed after the field above is set, so that it matches the header as written back.
    h.checksum = db::header_checksum(h);
    memcpy(file.data() + page, &h, sizeof h);
  }
  ASSERT_EQ(wrong_read(file), "");
  const sample& m = sample_file();
  test_store s;
  s.disk->files[0].durable = s.disk->files[0].current = file;
  // wrong_read also answers "" for a file that is refused, so this open is asserted by itself.
  ASSERT_TRUE(s.open());
  EXPECT_FALSE(s->checked());
  db::dbStore* db = s.store.get();
  uint32_t added = s->allocate_object(record_of(4099, "added"));
  // The new keys go on right after the sample's last number, 599, and all lead to the one added
  // record, as do the 300 names below.
  for (int32_t n = 600; n < 1200; ++n) ASSERT_TRUE(db::dbs_insert(db, m.by_number, &n, db::db_int32, 4, added, false));
  for (int32_t n = 0; n < 300; ++n) {
    std::string name = "more " + std::to_string(n);
    ASSERT_TRUE(db::dbs_insert(db, m.by_name, name.data(), db::db_string, uint32_t(name.size()), added, false));
  }
  // 4 is even, so the sample holds its name and the lookup of its id succeeds.
  std::string gone = sample_name(4);
  ASSERT_TRUE(db::dbs_remove(db, m.by_name, gone.data(), db::db_string, uint32_t(gone.size()), m.names.at(gone)));
  ASSERT_TRUE(s->close());
  ASSERT_TRUE(s.open(false));
  EXPECT_EQ(s.disk->files[0].durable[8], db::db_initialized) << "still without checksums";
  // The first and last of the old numbers, then the first and last of the added ones.
  for (int32_t n : {0, 599, 600, 1199}) {
    uint32_t* ids;
    // The file was reopened, so db is taken from the store again here; the finds after the loop
    // use it too.
    ASSERT_EQ(db::dbs_find(db = s.store.get(), m.by_number, db::db_int32, &n, 4, &ids), 1u) << n;
    EXPECT_EQ(ids[0], n < 600 ? m.numbers.at(n) : added);
    db::dbs_free_results(ids);
  }
  uint32_t* ids;
  EXPECT_EQ(db::dbs_find(db, m.by_name, db::db_string, gone.data(), uint32_t(gone.size()), &ids), 0u);
  // A null key of length 0 finds every entry: the 300 names, less the removed one, plus the 300
  // added make 599.
  EXPECT_EQ(db::dbs_find(db, m.by_name, db::db_string, nullptr, 0, &ids), m.names.size() - 1 + 300);
  db::dbs_free_results(ids);
  EXPECT_EQ(body_of(s->load_object(added)), "added");
  EXPECT_TRUE(s.errors.empty()) << s.last_error();
}

}  // namespace
