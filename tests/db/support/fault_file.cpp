// The fault-injecting file of the database tests.
#include "db/support/fault_file.h"

#include <algorithm>
#include <cstring>

#include "windows.h"

namespace db_test {

namespace {

constexpr int io_error = 29;  // ERROR_WRITE_FAULT
constexpr uint32_t sector = 512;

// Bytes between the old end and position become zeros when the vector has to grow.
void apply(std::vector<uint8_t>& bytes, uint64_t position, const uint8_t* from, size_t n) {
  if (bytes.size() < position + n) bytes.resize(position + n);
  memcpy(bytes.data() + position, from, n);
}

// The disk as it restarts: every file from the bytes that survive.
std::shared_ptr<fault_disk> restart_from(const fault_disk& old, std::vector<uint8_t> fault_bytes::*survivor) {
  auto disk = std::make_shared<fault_disk>();
  disk->files.resize(old.files.size());
  // Survivors become both the durable and the current bytes, with nothing pending. The new disk's
  // counters, fault points and crashed flag keep their defaults, so no earlier fault carries over.
  for (size_t i = 0; i < old.files.size(); ++i) disk->files[i].durable = disk->files[i].current = old.files[i].*survivor;
  return disk;
}

}  // namespace

void fault_disk::crash() {
  crashed = true;
  for (fault_bytes& file : files) {
    // Writes are applied in the order they were made, so where two overlap the later surviving one
    // wins. The order also fixes which random numbers each write draws, and so what a seed
    // reproduces.
    for (const fault_bytes::pending_write& w : file.pending) {
      // The draw of 0 to 3 relies on keep, drop, tear and garble being the first four enumerators,
      // in any order.
      crash_mode m = mode == crash_mode::mix ? crash_mode(random() % 4) : mode;
      if (mode == crash_mode::garble_header) m = w.position == 0 && &file == &files[0] ? crash_mode::garble : crash_mode::keep;
      if (m == crash_mode::drop) continue;
      // A 4096-byte write is handled as eight sectors, each torn or garbled on its own; a shorter
      // tail forms a smaller last piece.
      for (size_t at = 0; at < w.bytes.size(); at += sector) {
        size_t n = std::min<size_t>(sector, w.bytes.size() - at);
        std::vector<uint8_t> piece(w.bytes.begin() + at, w.bytes.begin() + at + n);
        if (m == crash_mode::tear && random() % 2) continue;
        if (m == crash_mode::garble)
          for (uint8_t& b : piece) b = uint8_t(random());
        apply(file.durable, w.position + at, piece.data(), n);
      }
    }
    file.pending.clear();
  }
}

std::shared_ptr<fault_disk> fault_disk::restarted() const { return restart_from(*this, &fault_bytes::durable); }

std::shared_ptr<fault_disk> fault_disk::after_kill() const { return restart_from(*this, &fault_bytes::current); }

int fault_file::write(uint64_t position, const void* buffer, uint32_t length) {
  fault_disk& d = *disk_;
  if (d.crashed) return io_error;
  // Counting comes before the comparison, so 1 fails the first call and 0 never matches. The
  // failure returns before any byte changes.
  if (++d.writes == d.fail_write_at) return d.failed = true, io_error;
  if (d.whole_pages_only && (position % 4096 || length % 4096)) return ERROR_INVALID_PARAMETER;
  d.transfers.emplace_back(position, length);
  const auto* from = static_cast<const uint8_t*>(buffer);
  apply(bytes().current, position, from, length);
  // Reads see the write at once through current, while this copy is what a crash may still drop or
  // damage.
  bytes().pending.push_back({position, std::vector<uint8_t>(from, from + length)});
  return 0;
}

int fault_file::read(uint64_t position, void* buffer, uint32_t length) {
  fault_disk& d = *disk_;
  if (d.crashed) return io_error;
  if (++d.reads == d.fail_read_at) return d.failed = true, io_error;
  const std::vector<uint8_t>& current = bytes().current;
  size_t have = position < current.size() ? std::min<size_t>(length, current.size() - position) : 0;
  if (have) memcpy(buffer, current.data() + position, have);
  // A read past the end copies what there is, leaves the rest of the buffer untouched and returns
  // -1.
  return have == length ? 0 : -1;
}

int fault_file::flush() {
  fault_disk& d = *disk_;
  if (d.crashed) return io_error;
  ++d.flushes;
  // The crash comes before this flush makes anything durable, and it settles the pending writes of
  // all files on the disk, not just this one.
  if (d.flushes == d.crash_at_flush) {
    d.crash();
    return io_error;
  }
  if (d.flushes == d.fail_flush_at) return d.failed = true, io_error;
  // Only this file becomes durable; the disk's other files keep their pending writes until their
  // own flush.
  bytes().durable = bytes().current;
  bytes().pending.clear();
  return 0;
}

int fault_file::set_size(uint32_t size) {
  if (disk_->crashed) return io_error;
  bytes().current.resize(size);
  // A new size is durable at once, without a flush, and added bytes are zero.
  bytes().durable.resize(size);
  return 0;
}

}  // namespace db_test
