// IWICStream over caller-owned memory: reads, writes and seeks within it, never copies it.
#include "wic/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "base/stream_reads.h"
#include "com/object.h"

namespace wic {

namespace {

// The memory stays the caller's and must outlive the stream's use of it. position_ never passes
// size_ in Write or Seek, which keeps the subtraction in Write from wrapping.
class memory_stream final : public com::object<IWICStream, IID_ISequentialStream, IID_IStream, IID_IWICStream> {
 public:
  HRESULT STDMETHODCALLTYPE InitializeFromMemory(BYTE* memory, DWORD size) override {
    if (!memory && size) return E_INVALIDARG;
    // A non-null memory_ marks the stream as initialised, so it cannot be moved to other memory.
    if (memory_) return WINCODEC_ERR_WRONGSTATE;
    memory_ = memory;
    size_ = size;
    position_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
    return winapi::read_at(memory_, size_, position_, buffer, size, read);
  }
  HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) override {
    if (!buffer && size) return E_POINTER;
    // Writes what fits: at position 8 of 10, a 5-byte write stores 2, reports 2 and returns
    // STG_E_MEDIUMFULL.
    ULONG count = position_ < size_ ? ULONG(std::min<uint64_t>(size, size_ - position_)) : 0;
    // Skipped for nothing to copy, when either pointer may be null.
    if (count) std::memcpy(memory_ + position_, buffer, count);
    position_ += count;
    if (written) *written = count;
    return count == size ? S_OK : STG_E_MEDIUMFULL;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    int64_t base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? int64_t(position_) : int64_t(size_);
    if (origin > STREAM_SEEK_END) return E_INVALIDARG;
    int64_t target = base + move.QuadPart;
    // The end itself is a valid target, one byte beyond is not; a refused seek leaves position_
    // unchanged.
    if (target < 0 || uint64_t(target) > size_) return E_INVALIDARG;
    position_ = uint64_t(target);
    if (position) position->QuadPart = position_;
    return S_OK;
  }

 private:
  BYTE* memory_ = nullptr;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
};

}  // namespace

IWICStream* create_memory_stream() { return new memory_stream; }

}  // namespace wic
