// CreateStreamOnHGlobal: a stream over a global memory block. The stream reads and writes the
// block's bytes in place; a block the stream owns is replaced by a larger one when a write
// runs past its end, a caller's block is never moved.
#include <algorithm>
#include <cstring>

#include "base/stream_reads.h"
#include "com/object.h"
#include "objbase.h"
#include "wincodec.h"
#include "winerror.h"

namespace winapi::ole {
namespace {

class hglobal_stream final : public com::object<IStream, IID_ISequentialStream, IID_IStream> {
 public:
  // The block stays locked while the stream holds it.
  hglobal_stream(HGLOBAL block, BYTE* bytes, bool owned, uint64_t size)
      : block_(block), bytes_(bytes), owned_(owned), size_(size) {}
  ~hglobal_stream() override {
    GlobalUnlock(block_);
    if (owned_) GlobalFree(block_);
  }

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
    return read_at(bytes_, size_, position_, buffer, size, read);
  }
  HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && size) return E_POINTER;
    if (position_ + size > GlobalSize(block_) && !grow(position_ + size)) return owned_ ? E_OUTOFMEMORY : STG_E_MEDIUMFULL;
    if (size) std::memcpy(bytes_ + position_, buffer, size);
    position_ += size;
    size_ = std::max(size_, position_);
    if (written) *written = size;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    if (origin > STREAM_SEEK_END) return E_INVALIDARG;
    int64_t base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? int64_t(position_) : int64_t(size_);
    int64_t target = base + move.QuadPart;
    if (target < 0) return E_INVALIDARG;
    position_ = uint64_t(target);
    if (position) position->QuadPart = position_;
    return S_OK;
  }

 private:
  // A block of at least `need` bytes (half as large again, to keep writes linear), holding
  // what the old one held; only for a block the stream owns.
  bool grow(uint64_t need) {
    if (!owned_ || need > (uint64_t(1) << 31)) return false;
    SIZE_T size = SIZE_T(std::max<uint64_t>(need, GlobalSize(block_) * 3 / 2));
    HGLOBAL larger = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* larger_bytes = larger ? static_cast<BYTE*>(GlobalLock(larger)) : nullptr;
    if (!larger_bytes) return GlobalFree(larger), false;
    std::memcpy(larger_bytes, bytes_, size_t(size_));
    GlobalUnlock(block_);
    GlobalFree(block_);
    block_ = larger, bytes_ = larger_bytes;
    return true;
  }

  HGLOBAL block_;
  BYTE* bytes_;
  bool owned_;
  uint64_t size_;
  uint64_t position_ = 0;
};

}  // namespace
}  // namespace winapi::ole

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL delete_on_release, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  bool made = !memory;
  if (made) memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
  if (!memory) return E_OUTOFMEMORY;
  auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
  if (!bytes) return made ? (GlobalFree(memory), E_OUTOFMEMORY) : E_INVALIDARG;
  // A caller's block holds its whole size of readable bytes; a new one starts empty.
  uint64_t size = made ? 0 : GlobalSize(memory);
  *stream = new winapi::ole::hglobal_stream(memory, bytes, made || delete_on_release, size);
  return S_OK;
}
