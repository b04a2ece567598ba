#include <gtest/gtest.h>

#include <cstring>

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
    for (uint32_t i = 0; i < pages; ++i) disk_->current.insert(disk_->current.end(), 4096, uint8_t(i + 1));
    disk_->durable = disk_->current;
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
    disk_->current.resize(c.file_bytes);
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
  EXPECT_EQ(disk_->current[1], 0xAA);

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
  EXPECT_EQ(disk_->current.size(), 7u * 4096) << "a page past the end extends the file";
  EXPECT_EQ(cache_.file_end(), 7u * 4096);
  EXPECT_EQ(disk_->current[6 * 4096 + 11], 'y');

  // across pages, rounded up to 32-bit words
  cache_.copy(4096 * 5 - 6, 4096 + 8, 5);
  char back[10] = {};
  cache_.get(4096 * 5 - 6, back, 10);
  EXPECT_EQ(std::string(back, 10), std::string("\2\2xy\2\2\2\2\0\0", 10));
}

TEST_F(PageCache, FailedWritesKeepPagesDirty) {
  make_file(2, 2 * 4096);
  cache_.put(0, "a", 1);
  cache_.put(4096, "b", 1);
  disk_->fail_write_at = 2;
  EXPECT_THROW(cache_.flush(), db::dbException);
  EXPECT_EQ(errors_.last(), "3: Failed to write page");
  cache_.flush();
  EXPECT_EQ(disk_->current[4096], 'b') << "written by the next flush";
  disk_->fail_flush_at = disk_->flushes + 1;
  EXPECT_THROW(cache_.flush(), db::dbException);
  EXPECT_EQ(errors_.last(), "3: Failed to flush pages pool");
}

}  // namespace
