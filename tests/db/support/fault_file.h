// A database file in memory that can fail and crash. Every write since the last flush stays
// pending; a flush makes them durable, unless it is the chosen crash point: then each pending
// write is kept, dropped, torn at 512-byte sectors (some new, some old) or garbled (its sectors
// random), the durable bytes are what a reopen finds, and the file fails everything after.
// Reads, writes and flushes can also fail at their n-th call.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "db/db_file.h"

namespace db_test {

// mix picks keep, drop or tear for each write; garble_header garbles the writes of page 0 and
// keeps the others.
enum class crash_mode { keep, drop, tear, garble, mix, garble_header };

struct fault_disk {
  std::vector<uint8_t> durable;
  std::vector<uint8_t> current;
  struct pending_write {
    uint32_t position;
    std::vector<uint8_t> bytes;
  };
  std::vector<pending_write> pending;

  // Calls so far, and the call (1-based) that fails or crashes; 0 for never.
  int reads = 0, writes = 0, flushes = 0;
  int fail_read_at = 0, fail_write_at = 0, fail_flush_at = 0, crash_at_flush = 0;
  crash_mode mode = crash_mode::keep;
  std::mt19937 random{1};
  bool crashed = false;
  bool failed = false;  // a failure was injected

  // The crash itself: pending writes reach the durable bytes as the mode says.
  void crash();
  // A disk that starts from the durable bytes, as after a power loss, or from every byte
  // written, as after the process was killed.
  std::shared_ptr<fault_disk> restarted() const;
  std::shared_ptr<fault_disk> after_kill() const;
};

class fault_file : public db::dbFile {
 public:
  explicit fault_file(std::shared_ptr<fault_disk> disk) : disk_(std::move(disk)) {}
  int write(uint32_t position, const void* buffer, uint32_t length) override;
  int read(uint32_t position, void* buffer, uint32_t length) override;
  int flush() override;
  int close() override { return 0; }
  int set_size(uint32_t size) override;
  bool holds(uint32_t position) override { return position < disk_->current.size(); }

 private:
  std::shared_ptr<fault_disk> disk_;
};

}  // namespace db_test
