// The application's pool of fonts: equal keys share one font. Every 100 additions, fonts that
// nobody but the pool holds are swept out, so a long run of passing sizes and families does
// not keep every font it ever asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/windows/d2d/font.h"
#include "tool/containers/array.h"

namespace d2d {

class font_pool {
public:
  // The pooled font with the key's fields, made unrealized when there is none.
  font* intern_font(const gool::font& key);
  // Releases every pooled font's DirectWrite font and face, then empties the pool.
  void clear();
  size_t size() const { return fonts_.length(); }

private:
  static constexpr size_t bucket_count = 32;
  static constexpr unsigned sweep_period = 100;
  struct entry {
    uint32_t hash;
    uint32_t index;
  };
  void sweep();
  void enter(uint32_t hash, uint32_t index) { buckets_[hash % bucket_count].push_back({hash, index}); }

  std::vector<entry> buckets_[bucket_count];
  tool::array<tool::handle<font>> fonts_;
  unsigned additions_ = 0;
};

}  // namespace d2d
