// Localized names: texts by locale name, found with letter case ignored.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

#include "dwrite/font_records.h"

namespace winapi::dwrite {
namespace {

// Holds a list fixed at construction, so an index from FindLocaleName stays good for
// GetStringLength and GetString for the object's whole life.
class localized_strings final : public com::object<IDWriteLocalizedStrings, IID_IDWriteLocalizedStrings> {
 public:
  explicit localized_strings(std::vector<localized_name> names) : names_(std::move(names)) {}

  UINT32 STDMETHODCALLTYPE GetCount() override { return UINT32(names_.size()); }
  HRESULT STDMETHODCALLTYPE FindLocaleName(const WCHAR* locale, UINT32* index, BOOL* exists) override {
    if (!locale || !index || !exists) return E_INVALIDARG;
    *index = UINT32(-1);
    *exists = FALSE;
    // The first match wins when a locale occurs twice; a locale not found is still S_OK, with
    // index 0xFFFFFFFF and exists FALSE.
    for (size_t i = 0; i < names_.size(); ++i)
      if (same_name(names_[i].locale, locale)) {
        *index = UINT32(i);
        *exists = TRUE;
        break;
      }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetStringLength(UINT32 index, UINT32* length) override {
    if (!length || index >= names_.size()) return E_INVALIDARG;
    *length = UINT32(names_[index].text.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetString(UINT32 index, WCHAR* buffer, UINT32 size) override {
    if (!buffer || index >= names_.size()) return E_INVALIDARG;
    const std::u16string& text = names_[index].text;
    // GetStringLength leaves out the terminator, so callers add one: "Arial" reports 5 and needs a
    // size of 6. With 5 the buffer gets an empty string, never a truncated name, and with 0 it is
    // not touched.
    if (size < text.size() + 1) {
      if (size) buffer[0] = 0;
      return E_NOT_SUFFICIENT_BUFFER;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return S_OK;
  }

 private:
  std::vector<localized_name> names_;
};

}  // namespace

IDWriteLocalizedStrings* create_localized_strings(std::vector<localized_name> names) {
  return new localized_strings(std::move(names));
}

bool same_name(const std::u16string& a, const std::u16string& b) {
  UErrorCode status = U_ZERO_ERROR;
  // Full case folding can match strings of different lengths, so sizes are not compared first. A
  // failed comparison can also return 0, hence the status check.
  return u_strCaseCompare(a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), U_FOLD_CASE_DEFAULT, &status) == 0 &&
         U_SUCCESS(status);
}

}  // namespace winapi::dwrite
