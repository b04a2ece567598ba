// SHCreateStdEnumFmtEtc: an enumerator over its own copy of the formats; clones share nothing.
#include <vector>

#include "com/object.h"
#include "oleidl.h"

namespace {

// Walks a private vector of formats with a position that stays between 0 and the vector's size.
// Creation copies the caller's array; Next and Skip move the position forward, Reset takes it back
// to 0, and Clone copies formats and position, so a clone continues where its source stood.
class format_enumerator final : public com::object<IEnumFORMATETC, IID_IEnumFORMATETC> {
 public:
  format_enumerator(std::vector<FORMATETC> formats, size_t at) : formats_(std::move(formats)), at_(at) {}

  HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
    // Without fetched a caller could not learn of a short read, so it may be null only when at
    // most one format is asked for.
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && at_ < formats_.size(); ++n) out[n] = formats_[at_++];
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    size_t left = formats_.size() - at_;
    // Stops at the end: with 2 left, Skip(5) moves by 2 and returns S_FALSE.
    at_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = new format_enumerator(formats_, at_);
    return S_OK;
  }

 private:
  std::vector<FORMATETC> formats_;
  size_t at_;
};

}  // namespace

HRESULT SHCreateStdEnumFmtEtc(UINT count, const FORMATETC* formats, IEnumFORMATETC** out) {
  if (!out || (count && !formats)) return E_INVALIDARG;
  *out = new format_enumerator(std::vector<FORMATETC>(formats, formats + count), 0);
  return S_OK;
}
