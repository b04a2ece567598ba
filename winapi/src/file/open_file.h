// The kernel object behind a file handle: its descriptor and its entry in the sharing rules.
#pragma once

#include <cstdint>
#include <memory>

#include "file/share_modes.h"
#include "kernel/kernel_object.h"

namespace winapi {

class open_file : public kernel_object {
 public:
  open_file(int descriptor, std::shared_ptr<share_record> share) : descriptor_(descriptor), share_(std::move(share)) {}
  ~open_file() override;
  int descriptor() const override { return descriptor_; }
  const std::shared_ptr<share_record>& share() const { return share_; }
  // The file's size now; false with the last error set when it cannot be read.
  bool size(uint64_t& bytes) const;

 private:
  int descriptor_;
  std::shared_ptr<share_record> share_;
};

}  // namespace winapi
