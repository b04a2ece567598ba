// The kernel object behind a file-mapping handle: its own descriptor of the file, the mapped
// size, and the file's sharing entry, which it keeps in force after the file handle closes.
#pragma once

#include <cstdint>
#include <memory>

#include "file/share_modes.h"
#include "kernel/kernel_object.h"

namespace winapi {

class file_mapping : public kernel_object {
 public:
  file_mapping(int descriptor, uint64_t size, std::shared_ptr<share_record> share)
      : descriptor_(descriptor), size_(size), share_(std::move(share)) {}
  ~file_mapping() override;
  int descriptor() const override { return descriptor_; }
  uint64_t size() const { return size_; }
  const std::shared_ptr<share_record>& share() const { return share_; }

 private:
  int descriptor_;
  uint64_t size_;
  std::shared_ptr<share_record> share_;
};

}  // namespace winapi
