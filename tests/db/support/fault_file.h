// A database file in memory that can fail and crash. Every write since the last flush stays
// pending; a flush makes them durable, unless it is the chosen crash point: then each pending
// write is kept, dropped, torn at 512-byte sectors (some new, some old) or garbled (its sectors
// random), the durable bytes are what a reopen finds, and the file fails everything after.
// Reads, writes and flushes can also fail at their n-th call. A disk can hold several files (the
// segments of a volume), which count their calls together and crash together.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "db/db_file.h"

namespace db_test {

// mix picks keep, drop, tear or garble for each write; garble_header garbles the writes of
// page 0 and keeps the others.
enum class crash_mode { keep, drop, tear, garble, mix, garble_header };

struct fault_bytes {
  std::vector<uint8_t> durable;
  std::vector<uint8_t> current;
  struct pending_write {
    uint64_t position;
    std::vector<uint8_t> bytes;
  };
  std::vector<pending_write> pending;
};

struct fault_disk {
  std::vector<fault_bytes> files = std::vector<fault_bytes>(1);

  // Calls so far, and the call (1-based) that fails or crashes; 0 for never.
  int reads = 0, writes = 0, flushes = 0;
  int fail_read_at = 0, fail_write_at = 0, fail_flush_at = 0, crash_at_flush = 0;
  crash_mode mode = crash_mode::keep;
  std::mt19937 random{1};
  bool crashed = false;
  bool failed = false;  // a failure was injected
  // Like an unbuffered file on a device of 4096-byte sectors: a write of part of a page fails
  // with ERROR_INVALID_PARAMETER.
  bool whole_pages_only = false;
  std::vector<std::pair<uint64_t, uint32_t>> transfers;  // every write's position and length

  // The crash itself: pending writes reach the durable bytes as the mode says.
  void crash();
  // A disk that starts from the durable bytes, as after a power loss, or from every byte
  // written, as after the process was killed.
  std::shared_ptr<fault_disk> restarted() const;
  std::shared_ptr<fault_disk> after_kill() const;
};

class fault_file : public db::dbFile {
 public:
  explicit fault_file(std::shared_ptr<fault_disk> disk, size_t file = 0) : disk_(std::move(disk)), file_(file) {}
  int write(uint64_t position, const void* buffer, uint32_t length) override;
  int read(uint64_t position, void* buffer, uint32_t length) override;
  int flush() override;
  int close() override { return 0; }
  int set_size(uint32_t size) override;
  bool holds(uint64_t position) override { return position < bytes().current.size(); }

 private:
  fault_bytes& bytes() const { return disk_->files[file_]; }
  std::shared_ptr<fault_disk> disk_;
  size_t file_;
};

}  // namespace db_test
