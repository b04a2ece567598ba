// Finding a named section of an ELF program file through its section headers (<elf.h>), read
// piecewise, so that a large program is never read whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace winapi {

// Bytes of a file at given offsets.
class byte_source {
 public:
  virtual ~byte_source() = default;
  virtual uint64_t size() const = 0;
  // False unless all `length` bytes at `offset` were read.
  virtual bool read(uint64_t offset, void* buffer, size_t length) const = 0;
};

class memory_bytes : public byte_source {
 public:
  explicit memory_bytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, void* buffer, size_t length) const override;

 private:
  std::span<const uint8_t> bytes_;
};

struct file_range {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// The allocated section of that name that lies whole inside the file; nothing when the file is
// not a 64-bit little-endian ELF file or has no such section.
std::optional<file_range> find_elf_section(const byte_source& file, std::string_view name);

}  // namespace winapi
