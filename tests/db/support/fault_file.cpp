// The fault-injecting file of the database tests.
#include "db/support/fault_file.h"

#include <algorithm>
#include <cstring>

namespace db_test {

namespace {

constexpr int io_error = 29;  // ERROR_WRITE_FAULT
constexpr uint32_t sector = 512;

void apply(std::vector<uint8_t>& bytes, uint32_t position, const uint8_t* from, size_t n) {
  if (bytes.size() < position + n) bytes.resize(position + n);
  memcpy(bytes.data() + position, from, n);
}

}  // namespace

void fault_disk::crash() {
  crashed = true;
  for (const pending_write& w : pending) {
    crash_mode m = mode == crash_mode::mix ? crash_mode(random() % 3) : mode;
    if (mode == crash_mode::garble_header) m = w.position == 0 ? crash_mode::garble : crash_mode::keep;
    if (m == crash_mode::drop) continue;
    for (size_t at = 0; at < w.bytes.size(); at += sector) {
      size_t n = std::min<size_t>(sector, w.bytes.size() - at);
      std::vector<uint8_t> piece(w.bytes.begin() + at, w.bytes.begin() + at + n);
      if (m == crash_mode::tear && random() % 2) continue;
      if (m == crash_mode::garble)
        for (uint8_t& b : piece) b = uint8_t(random());
      apply(durable, uint32_t(w.position + at), piece.data(), n);
    }
  }
  pending.clear();
}

std::shared_ptr<fault_disk> fault_disk::restarted() const {
  auto disk = std::make_shared<fault_disk>();
  disk->durable = disk->current = durable;
  return disk;
}

std::shared_ptr<fault_disk> fault_disk::after_kill() const {
  auto disk = std::make_shared<fault_disk>();
  disk->durable = disk->current = current;
  return disk;
}

int fault_file::write(uint32_t position, const void* buffer, uint32_t length) {
  fault_disk& d = *disk_;
  if (d.crashed) return io_error;
  if (++d.writes == d.fail_write_at) return d.failed = true, io_error;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  apply(d.current, position, bytes, length);
  d.pending.push_back({position, std::vector<uint8_t>(bytes, bytes + length)});
  return 0;
}

int fault_file::read(uint32_t position, void* buffer, uint32_t length) {
  fault_disk& d = *disk_;
  if (d.crashed) return io_error;
  if (++d.reads == d.fail_read_at) return d.failed = true, io_error;
  size_t have = position < d.current.size() ? std::min<size_t>(length, d.current.size() - position) : 0;
  if (have) memcpy(buffer, d.current.data() + position, have);
  return have == length ? 0 : -1;
}

int fault_file::flush() {
  fault_disk& d = *disk_;
  if (d.crashed) return io_error;
  ++d.flushes;
  if (d.flushes == d.crash_at_flush) {
    d.crash();
    return io_error;
  }
  if (d.flushes == d.fail_flush_at) return d.failed = true, io_error;
  d.durable = d.current;
  d.pending.clear();
  return 0;
}

int fault_file::set_size(uint32_t size) {
  if (disk_->crashed) return io_error;
  disk_->current.resize(size);
  disk_->durable.resize(size);
  return 0;
}

}  // namespace db_test
