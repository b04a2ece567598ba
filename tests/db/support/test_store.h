// A store over an in-memory disk for the database tests, with its error reports kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/store.h"
#include "db/support/fault_file.h"

namespace db_test {

struct test_store {
  std::shared_ptr<fault_disk> disk = std::make_shared<fault_disk>();
  std::vector<std::string> errors;
  std::unique_ptr<db::dbStore> store;

  bool open(bool read_write = true) {
    store = std::make_unique<db::dbStore>(read_write);
    store->set_error_callback([this](int code, const char* message) {
      errors.push_back(std::to_string(code) + ": " + message);
    });
    return store->open(std::make_unique<fault_file>(disk));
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
