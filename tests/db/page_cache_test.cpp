#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>

#include "db/page_cache.h"
#include "db/support/fault_file.h"
#include "db/support/recorded_errors.h"

namespace {

using db_test::fault_disk;
using db_test::fault_file;

class PageCache : public ::testing::Test {
 protected:
  // A file of `pages` pages, page i filled with the byte i + 1.
  void make_file(uint32_t pages, uint32_t file_end, uint32_t pool = 1024) {
    disk_ = std::make_shared<fault_disk>();
    for (uint32_t i = 0; i < pages; ++i) disk_->files[0].current.insert(disk_->files[0].current.end(), 4096, uint8_t(i + 1));
    disk_->files[0].durable = disk_->files[0].current;
    file_ = std::make_unique<fault_file>(disk_);
    ASSERT_TRUE(cache_.open(file_.get(), file_end, pool));
  }
  uint8_t first_byte(uint32_t position) {
    uint8_t* page = cache_.find(position, false);
    uint8_t b = page[0];
    cache_.unpin(page);
    return b;
  }

  db_test::recorded_errors errors_;
  db::dbPageCache cache_{errors_};
  std::shared_ptr<fault_disk> disk_;
  std::unique_ptr<fault_file> file_;
};

TEST_F(PageCache, WhatAPageReadsAs) {
  struct {
    const char* name;
    uint32_t file_bytes;  // the physical file
    uint32_t file_end;    // the cache's logical end
    uint32_t position;
    int expected;  // first byte, or -1 for "Failed to read page"
    int reads;
  } cases[] = {
      {"inside the file", 3 * 4096, 3 * 4096, 4096, 2, 1},
      {"at or past file_end: zeros without a read", 3 * 4096, 4096, 8192, 0, 0},
      {"below file_end, past the physical end: zeros", 2 * 4096, 4 * 4096, 3 * 4096, 0, 1},
      {"below file_end, cut by the physical end: a failure", 2 * 4096 + 100, 4 * 4096, 2 * 4096, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make_file(3, c.file_end);
    disk_->files[0].current.resize(c.file_bytes);
    errors_.reports.clear();
    int got;
    try {
      got = first_byte(c.position);
    } catch (const db::dbException& e) {
      EXPECT_EQ(e.code(), db::db_file_error);
      got = -1;
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(disk_->reads, c.reads);
    if (c.expected == -1) {
      EXPECT_EQ(errors_.last(), "3: Failed to read page");
    }
  }
}

TEST_F(PageCache, PinsAndTheLeastRecentlyReleasedFrame) {
  make_file(8, 8 * 4096, 2);
  uint8_t* a = cache_.find(0, true);
  EXPECT_EQ(cache_.find(0, false), a) << "the same bytes while pinned";
  a[1] = 0xAA;
  cache_.unpin(a);
  EXPECT_EQ(first_byte(4096), 2) << "a second frame";
  EXPECT_EQ(first_byte(8192), 3) << "evicts page 1, released last-but-not-pinned";
  EXPECT_EQ(disk_->writes, 0) << "page 0 is still pinned once";
  cache_.unpin(a);
  EXPECT_EQ(first_byte(4096), 2);
  EXPECT_EQ(first_byte(3 * 4096), 4) << "evicts page 0 now: released longest ago";
  EXPECT_EQ(disk_->writes, 1) << "dirty: written before its frame is reused";
  EXPECT_EQ(disk_->files[0].current[1], 0xAA);

  uint8_t* p = cache_.find(0, false);
  uint8_t* q = cache_.find(4096, false);
  EXPECT_THROW(cache_.find(8192, false), db::dbException) << "every frame pinned";
  cache_.unpin(p);
  cache_.unpin(q);
}

TEST_F(PageCache, FlushWritesDirtyPagesInPositionOrderThenTheFile) {
  make_file(4, 4 * 4096);
  cache_.flush();
  EXPECT_EQ(disk_->flushes, 1) << "no dirty page, still a file flush";
  for (uint32_t position : {3 * 4096, 4096, 6 * 4096, 0}) cache_.put(position + 10, "xy", 2);
  cache_.flush();
  ASSERT_EQ(disk_->writes, 4);
  EXPECT_EQ(disk_->flushes, 2);
  EXPECT_EQ(disk_->files[0].current.size(), 7u * 4096) << "a page past the end extends the file";
  EXPECT_EQ(cache_.file_end(), 7u * 4096);
  EXPECT_EQ(disk_->files[0].current[6 * 4096 + 11], 'y');

  // across pages, rounded up to 32-bit words
  cache_.copy(4096 * 5 - 6, 4096 + 8, 5);
  char back[10] = {};
  cache_.get(4096 * 5 - 6, back, 10);
  EXPECT_EQ(std::string(back, 10), std::string("\2\2xy\2\2\2\2\0\0", 10));
}

// Only the sectors a change touched are written, so that a torn or garbled write reaches nothing
// else; runs that go on into the next page are one transfer.
TEST_F(PageCache, WritesGoByDirtySectors) {
  using transfers = std::vector<std::pair<uint64_t, uint32_t>>;
  struct {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> puts;  // position, length
    bool whole_pages_only;
    transfers expected;
  } cases[] = {
      {"a sector of a page the file holds", {{4096 + 600, 2}}, false, {{4096 + 512, 512}}},
      {"two sectors apart", {{10, 1}, {3000, 1}}, false, {{0, 512}, {2560, 512}}},
      {"on into the next page", {{4096 - 100, 200}}, false, {{3584, 1024}}},
      {"whole pages, joined", {{0, 8192}}, false, {{0, 8192}}},
      {"a page past the end goes whole", {{3 * 4096 + 10, 1}}, false, {{3 * 4096, 4096}}},
      {"a file that refuses parts of pages", {{600, 2}, {4096 + 10, 1}}, true, {{0, 8192}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make_file(2, 2 * 4096);
    disk_->whole_pages_only = c.whole_pages_only;
    std::vector<uint8_t> bytes(8192, 0x5A);
    for (auto [position, length] : c.puts) cache_.put(position, bytes.data(), length);
    cache_.flush();
    EXPECT_EQ(disk_->transfers, c.expected);
    for (auto [position, length] : c.puts) EXPECT_EQ(disk_->files[0].durable[position + length - 1], 0x5A);
    cache_.put(c.puts[0].first, "b", 1);
    cache_.flush();
    EXPECT_EQ(disk_->files[0].durable[c.puts[0].first], 'b') << "and goes on working";
  }
}

// Pages read one after another are read ahead in one transfer, never over a page the cache
// holds (a dirty one least of all) and never past file_end; other orders read page by page.
TEST_F(PageCache, SequentialReadsTakeThePagesAhead) {
  struct {
    const char* name;
    std::vector<uint32_t> pages;  // read in this order
    int reads;
    uint32_t file_pages = 40;
  } cases[] = {
      {"in order: one page, then 32, then the 7 left", {0, 1, 2, 20, 32, 33, 39}, 3},
      {"out of order", {0, 10, 20, 5, 30}, 5},
      {"backwards", {3, 2, 1, 0}, 4},
      {"a stream that goes on reads twice as far each time, up to 128", {0, 1, 33, 97, 225, 299}, 5, 300},
      {"a page missed a little past a stream takes the pages between", {0, 1, 40, 33, 41, 95, 160}, 4, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make_file(c.file_pages, c.file_pages * 4096, 256);
    for (uint32_t page : c.pages) EXPECT_EQ(first_byte(page * 4096), uint8_t(page + 1)) << "page " << page;
    EXPECT_EQ(disk_->reads, c.reads);
  }
  make_file(40, 40 * 4096, 64);
  cache_.put(5 * 4096, "z", 1);
  disk_->reads = 0;
  for (uint32_t page : {3u, 4u, 5u, 6u}) EXPECT_EQ(first_byte(page * 4096), page == 5 ? 'z' : page + 1) << "page " << page;
  EXPECT_EQ(disk_->reads, 3) << "the read ahead from page 4 stops before the dirty page 5";
}

// A read ahead can take, for a page it reads ahead, the frame at the head of the missed page's
// own hash chain (pages 16384 apart share one): the missed page's frame joins its chain as the
// chain is after the read, or the chain went on through the frame taken for another page, and a
// lookup could then walk a cycle forever.
TEST_F(PageCache, AReadAheadThatTakesAFrameOfTheSameChainLeavesTheChainWhole) {
  constexpr uint32_t apart = 16384;
  make_file(apart + 8, (apart + 8) * 4096, 3);
  auto ends = [&](uint32_t page) {
    auto read = std::async(std::launch::async, [&] { return first_byte(page * 4096); });
    if (read.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return read.get();
    ADD_FAILURE() << "the lookup of page " << page << " never ends";
    std::_Exit(1);  // the lookup cannot be stopped
  };
  // the least recently released frames: page 5's, then page 0's, the head of the chain of page 16384
  for (uint32_t page : {5u, 0u, apart - 1}) ends(page);
  EXPECT_EQ(ends(apart), uint8_t(apart + 1)) << "a read ahead of 7 pages through the frames of 0 and 16383";
  for (uint32_t page : {0u, 1u, 2u, apart, 2 * apart}) EXPECT_EQ(ends(page), page < apart + 8 ? uint8_t(page + 1) : 0) << page;
}

TEST_F(PageCache, FailedWritesKeepPagesDirty) {
  make_file(2, 2 * 4096);
  cache_.put(0, "a", 1);
  cache_.put(4096, "b", 1);
  disk_->fail_write_at = 2;
  EXPECT_THROW(cache_.flush(), db::dbException);
  EXPECT_EQ(errors_.last(), "3: Failed to write page");
  cache_.flush();
  EXPECT_EQ(disk_->files[0].current[4096], 'b') << "written by the next flush";
  disk_->fail_flush_at = disk_->flushes + 1;
  EXPECT_THROW(cache_.flush(), db::dbException);
  EXPECT_EQ(errors_.last(), "3: Failed to flush pages pool");
}

}  // namespace
