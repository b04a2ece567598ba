/*
 * Exercises the paged store on a simulated disk that keeps written bytes apart from flushed ones,
 * so that tests can go on from a kill, a power loss or a failed flush. Changes go into the root
 * record that is not current, and committed records and pages get new places when they change. A
 * commit makes that root current; until then a reopen answers from the old one. Many expectations
 * rest on exact positions in a new file, on space handed out in quanta of 32 bytes, and on index
 * entries that hold a position with flags in the low three bits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "db/support/test_store.h"

namespace {

using db_test::body_of;
using db_test::record_of;
using db_test::test_store;

uint32_t word_at(const std::vector<uint8_t>& bytes, size_t at) { return db::load32(bytes.data() + at); }

TEST(Store, NewFileLayout) {
  test_store s;
  ASSERT_TRUE(s.open());
  const auto& h = s->header();
  const auto& disk = s.disk->files[0].durable;
  // Two header pages are 0x2000, two indexes of 10240 four-byte entries 0xA000 each, the bitmap
  // page 0x1000: together 0x17000.
  ASSERT_EQ(disk.size(), 0x17000u) << "header, its copy, two index copies of 10240 entries, one bitmap page";
  EXPECT_EQ(h.curr, 0u);
  EXPECT_EQ(h.initialized, 2u) << "records and B-tree pages carry checksums";
  for (const auto& root : h.root) {
    EXPECT_EQ(root.size, 0x17000u);
    EXPECT_EQ(root.index_size, 10240u);
    // Ids below 4099 are set aside: bitmap pages start at id 3, one for each MiB, and 3 + 4096 =
    // 4099 is the first id that allocate_id gives out.
    EXPECT_EQ(root.index_used, 4099u);
    EXPECT_EQ(root.bitmap_end, 4u);
    EXPECT_EQ(root.root_object, 0u);
  }
  EXPECT_EQ(h.root[0].index, 0x2000u);
  EXPECT_EQ(h.root[1].index, 0xC000u);
  EXPECT_EQ(h.root[0].shadow_index, 0xC000u);
  EXPECT_EQ(0, memcmp(disk.data(), disk.data() + 4096, 4096)) << "page 1 holds the header's copy";
  EXPECT_NE(word_at(disk, 92), 0u) << "with a checksum";
  for (uint32_t index : {0x2000u, 0xC000u}) {
    // Positions are multiples of 32, which leaves the low bits of an entry for flags; 4 alone
    // marks a free id.
    EXPECT_EQ(word_at(disk, index), 4u) << "id 0";
    EXPECT_EQ(word_at(disk, index + 3 * 4), 0x16000u | 1) << "bitmap page 3, committed";
    EXPECT_EQ(word_at(disk, index + 4098 * 4), 4u);
    EXPECT_EQ(word_at(disk, index + 4099 * 4), 0u);
  }
  // One bit stands for 32 bytes, so 0x17000 bytes are 2944 bits or 368 bytes of bitmap, numbered 0
  // to 367.
  EXPECT_EQ(disk[0x16000 + 367], 0xFF) << "everything up to the bitmap page's end is taken";
  EXPECT_EQ(disk[0x16000 + 368], 0x00);
  EXPECT_EQ(s->allocate_id(), 4099u);
}

// Files that an open must refuse, each left exactly as it was.
TEST(Store, OpenRefusals) {
  auto legacy_header = [](uint32_t curr) {
    std::vector<uint8_t> page(8192, 0);
    db::store32(page.data(), curr);
    db::store32(page.data() + 8, 1);
    return page;
  };
  std::vector<uint8_t> text(20000);
  for (size_t i = 0; i < text.size(); ++i) text[i] = uint8_t("not a database\n"[i % 15]);
  // A first page of zeros must not pass for a blank file, or the text after it would be
  // overwritten.
  std::vector<uint8_t> zeros_first(4096, 0);
  zeros_first.insert(zeros_first.end(), text.begin(), text.end());
  std::vector<uint8_t> dirty_db;
  {
    // Committed but not closed when its bytes are copied, so they are those of a file still marked
    // in use.
    test_store s;
    ASSERT_TRUE(s.open());
    s->set_root(s->allocate_object(record_of(4099, "x")));
    ASSERT_TRUE(s->commit());
    dirty_db = s.disk->files[0].current;
  }
  // A dirty file whose header puts the committed object index far past the end of the file.
  std::vector<uint8_t> index_outside = dirty_db;
  {
    db::dbFileHeader h;
    memcpy(&h, index_outside.data(), sizeof h);
    db::dbRootRecord& c = h.root[h.curr];
    // Size and bitmap_end agree with each other, 64 MiB and 64 bitmap pages from id 3, so the root
    // looks consistent: the index at 60 MiB lies inside the size it claims but outside the real
    // file.
    c.size = 64u << 20;
    c.bitmap_end = 3 + 64;
    c.index = 60u << 20;
    // Recomputed and put on both pages; otherwise the open would stop at the checksum or fall back
    // on the untouched copy, and the index would not be tried.
    h.checksum = db::header_checksum(h);
    for (uint32_t page : {0u, 4096u}) memcpy(index_outside.data() + page, &h, sizeof h);
  }
  // Page 0 damaged, and the copy it falls back on naming a class list that is no class record:
  // refused only once the copy has been taken.
  std::vector<uint8_t> copy_with_bad_classes = dirty_db;
  {
    db::dbFileHeader h;
    memcpy(&h, copy_with_bad_classes.data() + 4096, sizeof h);
    // 4099 is the plain record stored above. Both roots name it, so it does not matter which one
    // is current.
    for (db::dbRootRecord& r : h.root) r.class_list = 4099;
    h.checksum = db::header_checksum(h);
    memcpy(copy_with_bad_classes.data() + 4096, &h, sizeof h);
    // These 96 bytes take in the checksum at offset 92, so page 0 fails its check and the copy is
    // used.
    for (uint32_t i = 0; i < 96; ++i) copy_with_bad_classes[i] ^= 0x5A;
  }
  struct {
    const char* name;
    std::vector<uint8_t> file;
    bool read_write;
    const char* error;
  } cases[] = {
      {"empty, read-only", {}, false, "2: Can not open uninitialized file in read only mode"},
      {"root number 2", legacy_header(2), true, "2: Database file was corrupted: invalid root index"},
      {"another kind of file", text, true, "2: Not a database file"},
      {"another kind of file starting with a page of zeros", zeros_first, true, "2: Not a database file"},
      {"an object index past the end of the file", index_outside, true, "2: Header of database file is corrupted"},
      {"class records broken, found through the header's copy", copy_with_bad_classes, true, "2: Bad object descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_store s;
    s.disk->files[0].durable = s.disk->files[0].current = c.file;
    EXPECT_FALSE(s.open(c.read_write));
    EXPECT_EQ(s.last_error(), c.error);
    // A refused open may not even restore page 0 from its copy: in the last case that would show
    // as a write.
    EXPECT_EQ(s.disk->writes, 0);
    EXPECT_TRUE(s.disk->files[0].current == c.file);
  }
}

TEST(Store, CommitsSurviveReopenAndUncommittedChangesDoNot) {
  test_store s;
  ASSERT_TRUE(s.open());
  uint32_t a = s->allocate_object(record_of(4099, "first"));
  s->set_root(a);
  ASSERT_TRUE(s->commit());

  int writes = s.disk->writes, flushes = s.disk->flushes;
  EXPECT_TRUE(s->commit());
  EXPECT_EQ(s.disk->writes, writes) << "a commit without changes writes nothing";
  EXPECT_EQ(s.disk->flushes, flushes);

  // Changed and added after the commit and left so: t below gets copies of the disk in this state,
  // while s stays open and commits both changes at the end.
  s->store_object(a, record_of(4099, "second, longer than the first"));
  uint32_t b = s->allocate_object(record_of(4099, "new"));
  for (bool power_loss : {false, true}) {
    SCOPED_TRACE(power_loss ? "power loss" : "killed");
    test_store t;
    t.disk = power_loss ? s.disk->restarted() : s.disk->after_kill();
    // a reader takes the dirty file's last commit as it is
    ASSERT_TRUE(t.open(false)) << t.last_error();
    EXPECT_EQ(t->root_object(), a);
    EXPECT_EQ(body_of(t->load_object(a)), "first");
    EXPECT_TRUE(t->close());
    // Reading the last commit must not mark the file as recovered, which is why the next open,
    // with writing, still finds the dirty flag.
    EXPECT_EQ(t.disk->writes, 0) << "read-only";
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t->header().dirty, 1u) << "the change had marked the file in use";
    EXPECT_EQ(t->root_object(), a);
    EXPECT_EQ(body_of(t->load_object(a)), "first");
    EXPECT_EQ(t->index_used(), b) << "the id handed out uncommitted is free again";
    EXPECT_TRUE(t.errors.empty());
    // the recovered state takes changes and commits them
    t->store_object(a, record_of(4099, "third"));
    ASSERT_TRUE(t->close());
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t->header().dirty, 0u);
    EXPECT_EQ(body_of(t->load_object(a)), "third");
  }
  ASSERT_TRUE(s->close()) << "close commits";
  ASSERT_TRUE(s.reopen_after(true));
  EXPECT_EQ(body_of(s->load_object(b)), "new");
  EXPECT_EQ(body_of(s->load_object(a)), "second, longer than the first");
}

TEST(Store, DamagedHeaderPagesFallBackOrRefuse) {
  test_store s;
  ASSERT_TRUE(s.open());
  uint32_t a = s->allocate_object(record_of(4099, "kept"));
  s->set_root(a);
  ASSERT_TRUE(s->close());
  std::vector<uint8_t> good = s.disk->files[0].durable;
  struct {
    const char* name;
    uint32_t garbled_page;  // 0, 1, or 2 for both
    bool opens;
  } cases[] = {{"page 0 garbled: its copy", 0, true}, {"copy garbled: page 0", 1, true}, {"both", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_store t;
    t.disk->files[0].durable = t.disk->files[0].current = good;
    for (uint32_t page : {0u, 1u})
      if (c.garbled_page == page || c.garbled_page == 2)
        for (uint32_t i = 0; i < 96; ++i) t.disk->files[0].current[page * 4096 + i] ^= uint8_t(37 * i + 1);
    t.disk->files[0].durable = t.disk->files[0].current;
    EXPECT_EQ(t.open(), c.opens);
    if (c.opens) {
      EXPECT_EQ(body_of(t->load_object(t->root_object())), "kept");
    }
    if (c.garbled_page == 0) {
      const auto& disk = t.disk->files[0].durable;
      EXPECT_EQ(0, memcmp(disk.data(), disk.data() + 4096, 4096)) << "page 0 is whole again before a commit writes the copy";
    }
  }
}

TEST(Store, ObjectsKeepOrChangePlaceByQuanta) {
  test_store s;
  ASSERT_TRUE(s.open());
  struct {
    const char* name;
    size_t first, second;
    bool same_place;
  } cases[] = {{"40 then 60 bytes: two quanta both", 40, 60, true}, {"40 then 70 bytes", 40, 70, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The sizes count the record's 8-byte head, taken off the body here. In quanta of 32 bytes, 40
    // and 60 both take 64, while 70 takes 96 and has to move.
    uint32_t id = s->allocate_object(record_of(4099, std::string(c.first - 8, 'a')));
    uint32_t before = s->entry(id);
    s->store_object(id, record_of(4099, std::string(c.second - 8, 'b')));
    EXPECT_EQ(s->entry(id) == before, c.same_place);
    EXPECT_EQ(s->load_object(id).size(), c.second);
  }
  ASSERT_TRUE(s->commit());
  uint32_t id = 4099;
  uint32_t committed = s->entry(id);
  // Nine bytes would fit where the 60 lie, and still the record has to move: until the next commit
  // the old version is what a reopen reads.
  s->store_object(id, record_of(4099, "c"));
  EXPECT_NE(s->entry(id), committed) << "a committed version is never written over";
}

TEST(Store, AllocatorPlacesRequests) {
  test_store s;
  ASSERT_TRUE(s.open());
  uint32_t a = s->allocate(1), b = s->allocate(1);
  EXPECT_EQ(b - a, 32u) << "one byte takes one quantum";
  EXPECT_EQ(a, 0x17000u) << "first fit after the bitmap page";
  uint32_t page = s->allocate(4096);
  EXPECT_EQ(page % 4096, 0u);
  // a and b lie in the page at 0x17000, so 0x18000 is the first whole free page. The bitmap's copy
  // takes it and the request gets the next one.
  EXPECT_EQ(s->entry(3), 0x18000u | 3) << "the bitmap page's first change moved it to the first free page";
  EXPECT_EQ(page, 0x19000u);
  // free is told the size again, so it must match the allocation; one byte gives back the whole
  // quantum, into which 20 bytes fit.
  s->free(a, 1);
  EXPECT_EQ(s->allocate(20), a) << "space freed before the cursor is reused";

  // nothing fits in the first MiB: new bitmap pages follow an object that starts in its free tail
  uint32_t bitmap_end = s->header().root[1].bitmap_end;
  uint32_t big = s->allocate(2 * 1024 * 1024);
  EXPECT_LT(big, 1024u * 1024);
  EXPECT_GT(s->header().root[1].bitmap_end, bitmap_end);
  uint32_t next_bitmap = s->entry(bitmap_end);
  EXPECT_EQ(next_bitmap & 3, 3u) << "a new page object, modified";
  EXPECT_GE(next_bitmap & ~7u, big + 2 * 1024 * 1024) << "after the object";
  EXPECT_GE(s->header().root[1].size, (next_bitmap & ~7u) + 4096);

  // Added to a position of 0x1000 or more, this size passes 32 bits; the answer has to be an
  // exception and not a wrapped position.
  EXPECT_THROW(s->allocate(0xFFFFF000u), db::dbException);
  EXPECT_EQ(s.last_error(), "5: Out of memory");
}

// Records written between copies of changed pages lie one after the other, though the small
// cursor lies before the pages that the last commit freed; the copies take those pages.
TEST(Store, RecordsOfATransactionStayTogether) {
  test_store s;
  ASSERT_TRUE(s.open());
  s->allocate_object(record_of(4099, "first"));
  std::vector<uint32_t> pages;
  for (int i = 0; i < 48; ++i) pages.push_back(s->allocate_page());
  ASSERT_TRUE(s->commit());
  // Changing a committed page gives it a new place, so this commit frees 24 old ones for the
  // copies below. get_page_for_update returns the page pinned, and the test needs only the move,
  // so it unpins at once.
  for (int i = 0; i < 48; i += 2) s.store->cache().unpin(s->get_page_for_update(pages[i]));
  ASSERT_TRUE(s->commit());
  const uint32_t size = s->header().root[s->header().curr].size;
  uint32_t previous = 0;
  for (int i = 1; i < 32; i += 2) {
    s.store->cache().unpin(s->get_page_for_update(pages[i]));
    EXPECT_LT(s->entry(pages[i]) & ~7u, size) << "page " << i << " goes into a freed page";
    uint32_t record = s->allocate_object(record_of(4099, std::string(1016, 'r')));
    uint32_t at = s->entry(record) & ~7u;
    if (previous) {
      // 1016 bytes of body and 8 of head make 1024; record_extent says what that takes in the
      // file, and the next record starts at the quantum after it.
      EXPECT_EQ(at, previous + db::round_up(s->record_extent(1024), 32)) << "record " << i;
    }
    previous = at;
  }
}

// Once nothing is left past the last record, a small request takes a run of 256 KiB wherever one
// is free (an old copy of the object index leaves megabytes), any hole while more than a
// quarter of the file is free, and grows the file otherwise.
TEST(Store, RecordsTakeHolesOnlyWhenMuchIsFree) {
  struct {
    const char* name;
    int freed_every, run;
    bool into_hole;
  } cases[] = {{"every other page free", 2, 1, true},
               {"every eighth page free", 8, 1, false},
               {"four pages in a row of every hundred free: too short a run", 100, 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_store s;
    ASSERT_TRUE(s.open());
    std::vector<uint32_t> pages;
    for (int i = 0; i < 200; ++i) pages.push_back(s->allocate_page());
    ASSERT_TRUE(s->commit());
    // Frees 100, 25 and 8 of the 200 pages. They belong to the last commit, so their space can be
    // used again only after the next one.
    for (int i = 0; i < 200; i += c.freed_every)
      for (int k = 0; k < c.run; ++k) s->free_page(pages[i + k]);
    ASSERT_TRUE(s->commit());
    // one object up to the end of the bitmap's first MiB
    const uint32_t used = s->header().root[1 - s->header().curr].size, region_end = 1024 * 1024;
    const uint32_t blob_size = region_end - used - 32, blob = s->allocate(blob_size);
    ASSERT_GT(blob + blob_size, region_end - 96) << "the object ends the bitmap's space";
    uint32_t record = s->allocate(96);
    EXPECT_EQ(record < blob, c.into_hole) << "at " << record;
  }
}

// Records start in a run that holds a transaction's records (a thousand small ones), not in the
// first few free pages, which the copies of changed tree pages take: a range scan over records
// written together then reads one stream instead of jumping every few pages (a scan of a tenth
// of a million records read some hundred scattered pages so).
TEST(Store, RecordsStartInARunThatHoldsATransaction) {
  test_store s;
  ASSERT_TRUE(s.open());
  std::vector<uint32_t> pages;
  for (int i = 0; i < 1000; ++i) pages.push_back(s->allocate_page());
  ASSERT_TRUE(s->commit());
  const uint32_t long_run = s->entry(pages[500]) & ~7u;
  // 32 pages are 128 KiB, too short, and 70 are 280 KiB, the only one of these runs above 256 KiB.
  // It comes last, so a plain first fit would fail. The 200 records of 1 KiB below fit into it
  // whole.
  const std::pair<int, int> free_runs[] = {{100, 32}, {300, 32}, {500, 70}};  // first, count
  for (auto [from, count] : free_runs)
    for (int k = 0; k < count; ++k) s->free_page(pages[from + k]);
  ASSERT_TRUE(s->commit());
  uint32_t previous = 0;
  for (int i = 0; i < 200; ++i) {
    uint32_t at = s->allocate(1024);
    if (previous) {
      EXPECT_EQ(at, previous + 1024) << "record " << i;
    } else {
      EXPECT_GE(at, long_run) << "the first record goes into the run of 280 KiB";
    }
    previous = at;
  }
}

TEST(Store, IndexGrowsPastItsFirstCapacity) {
  test_store s;
  ASSERT_TRUE(s.open());
  std::vector<uint32_t> ids;
  // 6141 objects fill the first capacity and 200 go beyond it. The index then grows by half, from
  // 10240 entries to 15360.
  for (int i = 0; i < 10240 - 4099 + 200; ++i) ids.push_back(s->allocate_object(record_of(4099, std::to_string(i))));
  EXPECT_EQ(s->header().root[1].index_size, 15360u);
  s->set_root(ids.back());
  ASSERT_TRUE(s->commit());
  // Two rounds, each with a change so that its close commits: the two roots take turns, so both
  // copies of the grown index get read back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    s->store_object(ids[round], record_of(4099, "changed"));
    ASSERT_TRUE(s->close());
    ASSERT_TRUE(s.reopen_after(true));
    EXPECT_EQ(s->header().root[0].index_size, s->header().root[1].index_size);
    EXPECT_EQ(body_of(s->load_object(ids.back())), std::to_string(ids.size() - 1));
    EXPECT_EQ(body_of(s->load_object(ids[round])), "changed");
    EXPECT_EQ(body_of(s->load_object(ids[5000])), "5000");
  }
}

TEST(Store, FailedCommitRefusesChangesAndCloseDoesNotCommit) {
  test_store s;
  ASSERT_TRUE(s.open());
  uint32_t a = s->allocate_object(record_of(4099, "committed"));
  s->set_root(a);
  ASSERT_TRUE(s->commit());
  s->store_object(a, record_of(4099, "lost"));
  // The failure leaves the store refusing changes and commits until it is opened anew, and close
  // answers false. The file still has the old root, so the reopen finds "committed".
  s.disk->fail_flush_at = s.disk->flushes + 1;  // the flush of the pages, before the header switches
  EXPECT_FALSE(s->commit());
  EXPECT_EQ(s.last_error().substr(0, 2), "3:");
  EXPECT_THROW(s->allocate_object(record_of(4099, "more")), db::dbException);
  EXPECT_EQ(s.last_error(), "3: Database refuses changes after a failed operation");
  EXPECT_FALSE(s->commit());
  int writes = s.disk->writes;
  EXPECT_FALSE(s->close());
  EXPECT_EQ(s.disk->writes, writes) << "close writes nothing";
  ASSERT_TRUE(s.reopen_after(false));
  EXPECT_EQ(body_of(s->load_object(a)), "committed");
}

TEST(Store, DamageFoundInTheFileIsCodeFour) {
  test_store s;
  ASSERT_TRUE(s.open());
  uint32_t a = s->allocate_object(record_of(4099, "object"));
  uint32_t b = s->allocate_object(record_of(4099, "other"));
  s->set_root(a);
  const uint32_t a_position = s->entry(a) & ~7u;
  ASSERT_TRUE(s->close());
  struct {
    const char* name;
    uint32_t id;
    uint32_t entry;  // written into both index copies
  } cases[] = {
      {"position past the end", a, 0x7FFFFF00},
      {"unaligned position", a, 0x17008},
      {"a page object read as a record", a, 0x16000 | 1},
      {"free entry", b, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_store t;
    t.disk->files[0].durable = t.disk->files[0].current = s.disk->files[0].durable;
    // Both copies are changed, so the bad entry is met whichever root is current. The open below
    // still succeeds, because these entries are looked at only when the object is loaded.
    for (uint32_t copy : {0x2000u, 0xC000u}) db::store32(t.disk->files[0].current.data() + copy + c.id * 4, c.entry);
    ASSERT_TRUE(t.open());
    try {
      t->load_object(c.id);
      ADD_FAILURE() << "loaded";
    } catch (const db::dbException& e) {
      EXPECT_EQ(e.code(), db::db_bad_data);
    }
  }
  test_store t;
  t.disk->files[0].durable = t.disk->files[0].current = s.disk->files[0].durable;
  std::vector<uint8_t>& d = t.disk->files[0].current;
  db::store32(d.data() + a_position + 4, 0x10000000);  // the record's size
  ASSERT_TRUE(t.open());
  EXPECT_THROW(t->load_object(a), db::dbException);
  EXPECT_EQ(t.last_error(), "4: Object size is out of the database");
  EXPECT_THROW(t->load_object(b + 1), db::dbException) << "an id never handed out";
}

}  // namespace
