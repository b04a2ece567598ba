// A store over an in-memory disk for the database tests, with its error reports kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/db_volume.h"
#include "db/store.h"
#include "db/support/fault_file.h"

namespace db_test {

// Where the store keeps its bytes: one file, or a volume of several files on the one disk.
struct disk_layout {
  int segments = 0;             // 0: a single file
  uint32_t segment_bytes = 0;   // concatenated: the size of each segment but the last
  uint32_t stripe_block = 0;    // striped instead, by blocks of this size
};

struct test_store {
  std::shared_ptr<fault_disk> disk = std::make_shared<fault_disk>();
  disk_layout layout;
  std::vector<std::string> errors;
  std::unique_ptr<db::dbStore> store;

  bool open(bool read_write = true) {
    store = std::make_unique<db::dbStore>(read_write);
    store->set_error_callback([this](int code, const char* message) {
      errors.push_back(std::to_string(code) + ": " + message);
    });
    return store->open(file());
  }
  std::unique_ptr<db::dbFile> file() {
    if (!layout.segments) return std::make_unique<fault_file>(disk);
    disk->files.resize(size_t(layout.segments));
    std::vector<db::dbMultiFile::dbFileSegment> segments;
    for (int i = 0; i < layout.segments; ++i) {
      bool sized = !layout.stripe_block && i + 1 < layout.segments;
      segments.push_back({std::make_unique<fault_file>(disk, size_t(i)), sized ? layout.segment_bytes : 0, 0});
    }
    std::unique_ptr<db::dbMultiFile> volume;
    if (layout.stripe_block) volume = std::make_unique<db::dbRaidFile>(layout.stripe_block);
    else volume = std::make_unique<db::dbMultiFile>();
    volume->set_segments(std::move(segments));
    return volume;
  }
  // Reopens on what the disk holds after a power loss (durable) or a killed process (current).
  bool reopen_after(bool power_loss, bool read_write = true) {
    auto next = power_loss ? disk->restarted() : disk->after_kill();
    store.reset();  // the old process is gone: nothing it does reaches the new disk
    disk = next;
    return open(read_write);
  }
  db::dbStore* operator->() { return store.get(); }
  std::string last_error() const { return errors.empty() ? "" : errors.back(); }
};

// A record of a class id and a body; the store fills in the size.
inline std::vector<uint8_t> record_of(uint32_t class_id, const std::string& body) {
  std::vector<uint8_t> r(8 + body.size());
  db::store32(r.data(), class_id);
  db::store32(r.data() + 4, uint32_t(r.size()));
  memcpy(r.data() + 8, body.data(), body.size());
  return r;
}

inline std::string body_of(const std::vector<uint8_t>& record) {
  return record.size() < 8 ? "<none>" : std::string(record.begin() + 8, record.end());
}

}  // namespace db_test
