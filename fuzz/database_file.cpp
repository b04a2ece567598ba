// Damaged database files: a valid file with the input's patches applied (three bytes of offset,
// one byte of value, each), opened read-only and read-write, walked from the root, changed and
// committed. Errors are reports; a file refused at open is never written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/store.h"

namespace {

class memory_file : public db::dbFile {
 public:
  explicit memory_file(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  int write(uint32_t position, const void* buffer, uint32_t length) override {
    if (bytes_.size() < uint64_t(position) + length) bytes_.resize(uint64_t(position) + length);
    memcpy(bytes_.data() + position, buffer, length);
    return 0;
  }
  int read(uint32_t position, void* buffer, uint32_t length) override {
    size_t have = position < bytes_.size() ? std::min<size_t>(length, bytes_.size() - position) : 0;
    if (have) memcpy(buffer, bytes_.data() + position, have);
    return have == length ? 0 : -1;
  }
  int flush() override { return 0; }
  int close() override { return 0; }
  int set_size(uint32_t size) override {
    bytes_.resize(size);
    return 0;
  }
  bool holds(uint32_t position) override { return position < bytes_.size(); }

 private:
  std::vector<uint8_t>& bytes_;
};

std::vector<uint8_t> record(const std::string& body) {
  std::vector<uint8_t> r(8 + body.size());
  db::store32(r.data(), 4099);
  memcpy(r.data() + 8, body.data(), body.size());
  return r;
}

// A small database: objects across pages, the root listing them.
const std::vector<uint8_t>& valid_file() {
  static std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b;
    db::dbStore store(true);
    store.set_error_callback([](int, const char*) {});
    store.open(std::make_unique<memory_file>(b));
    std::string ids;
    for (int i = 0; i < 6; ++i) {
      uint32_t id = store.allocate_object(record(std::string(i == 3 ? 5000 : 40 * i + 1, char('a' + i))));
      ids.append(reinterpret_cast<const char*>(&id), 4);
    }
    store.set_root(store.allocate_object(record(ids)));
    store.commit();
    store.store_object(4100, record("changed"));
    store.close();
    return b;
  }();
  return bytes;
}

void walk(db::dbStore& store) {
  uint32_t root = store.root_object();
  if (!root) return;
  std::vector<uint8_t> ids = store.load_object(root);
  for (size_t at = 8; at + 4 <= ids.size() && at < 8 + 64; at += 4) {
    try {
      store.load_object(db::load32(ids.data() + at));
    } catch (const db::dbException&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes = valid_file();
  for (size_t at = 0; at + 4 <= size; at += 4) {
    uint32_t offset = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
    if (offset < bytes.size()) bytes[offset] = data[at + 3];
  }
  for (bool read_write : {false, true}) {
    std::vector<uint8_t> before = bytes;
    auto file = std::make_unique<memory_file>(bytes);
    db::dbStore store(read_write);
    store.set_error_callback([](int code, const char*) {
      if (code < 1 || code > 5) abort();
    });
    if (!store.open(std::move(file))) {
      if (bytes != before) abort();  // refused, and written
      continue;
    }
    try {
      walk(store);
      if (read_write) {
        store.set_root(store.allocate_object(record("new root")));
        store.commit();
      }
    } catch (const db::dbException&) {
    }
    store.close();
  }
  return 0;
}
