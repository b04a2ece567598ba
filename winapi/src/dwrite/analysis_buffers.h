// Working memory of the text analyzer, reused from call to call: each call leases one set for
// the thread it runs on (a nested call gets another), so analyzing allocates only while the
// buffers grow to the largest text seen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dwrite.h"
#include "dwrite/harfbuzz_calls.h"
#include "text/bidi_levels.h"

namespace winapi::dwrite {

struct analysis_buffers {
  std::u16string text;
  std::vector<uint8_t> bytes;                // one per unit: break points, or levels
  std::vector<uint8_t> more_bytes;
  std::vector<uint32_t> words;               // character types, script analyses
  std::vector<uint32_t> more_words;
  std::vector<hb_feature_t> features;
  std::vector<hb_glyph_position_t> positions;
  hb_buffer_t* shaping = nullptr;
  text::bidi_scratch bidi;

  analysis_buffers() = default;
  analysis_buffers(const analysis_buffers&) = delete;
  analysis_buffers& operator=(const analysis_buffers&) = delete;
  ~analysis_buffers() {
    if (shaping) hb_buffer_destroy(shaping);
  }
  // The HarfBuzz buffer, emptied.
  hb_buffer_t* shaping_buffer() {
    if (!shaping) shaping = hb_buffer_create();
    hb_buffer_reset(shaping);
    return shaping;
  }
};

class analysis_lease {
 public:
  analysis_lease() {
    auto& spare = spares();
    if (spare.empty()) {
      buffers_ = std::make_unique<analysis_buffers>();
    } else {
      buffers_ = std::move(spare.back());
      spare.pop_back();
    }
  }
  ~analysis_lease() { spares().push_back(std::move(buffers_)); }
  analysis_lease(const analysis_lease&) = delete;
  analysis_lease& operator=(const analysis_lease&) = delete;

  analysis_buffers& operator*() const { return *buffers_; }
  analysis_buffers* operator->() const { return buffers_.get(); }

 private:
  static std::vector<std::unique_ptr<analysis_buffers>>& spares() {
    thread_local std::vector<std::unique_ptr<analysis_buffers>> spare;
    return spare;
  }
  std::unique_ptr<analysis_buffers> buffers_;
};

}  // namespace winapi::dwrite
