// The string enumerator of suggestions.
#include "spelling/string_list.h"

#include "base/task_text.h"
#include "com/object.h"
#include "ole.h"

namespace winapi::spelling {

namespace {

// Hands out a fixed list of strings in order, with next_ as the cursor shared by successive calls.
// With three strings and a count of 2, the first call gives two and S_OK, the second gives one and
// S_FALSE.
class string_list : public com::object<IEnumString, IID_IEnumString> {
 public:
  explicit string_list(std::vector<std::u16string> strings) : strings_(std::move(strings)) {}

  HRESULT STDMETHODCALLTYPE Next(ULONG count, LPOLESTR* out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && next_ < strings_.size(); ++n, ++next_) {
      out[n] = task_text(strings_[next_]);
      // n is the index that failed, so the loop frees entries n-1 down to 0 and the caller is left
      // with nothing to release.
      if (!out[n]) {
        while (n > 0) CoTaskMemFree(out[--n]);
        if (fetched) *fetched = 0;
        return E_OUTOFMEMORY;
      }
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }

 private:
  std::vector<std::u16string> strings_;
  size_t next_ = 0;
};

}  // namespace

IEnumString* make_string_list(std::vector<std::u16string> strings) { return new string_list(std::move(strings)); }

}  // namespace winapi::spelling
