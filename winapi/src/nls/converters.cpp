// The per-thread converter cache.
#include "nls/converters.h"

#include <memory>
#include <unordered_map>

#include "base/last_error.h"
#include "nls/code_page_names.h"
#include "winerror.h"

namespace winapi {
namespace {

// Each thread opens a converter on the first request for its code page and keeps it in a
// thread-local map, which closes it when the thread ends. Callers borrow the pointer and must not
// close it; another request for the code page resets that same converter.
struct converter_closer {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

UConverter* converter_for(UINT code_page) {
  thread_local std::unordered_map<UINT, std::unique_ptr<UConverter, converter_closer>> cache;
  // Resolved before the look-up, so CP_ACP and 65001 share one entry.
  code_page = effective_code_page(code_page);
  auto found = cache.find(code_page);
  if (found == cache.end()) {
    const char* name = icu_converter_name(code_page);
    if (!name) return fail(ERROR_INVALID_PARAMETER, nullptr);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (U_FAILURE(status)) return fail(ERROR_INVALID_PARAMETER, nullptr);
    found = cache.emplace(code_page, std::unique_ptr<UConverter, converter_closer>(converter)).first;
  }
  ucnv_reset(found->second.get());
  return found->second.get();
}

}  // namespace winapi
