// UTF conversions through ICU.
#include "base/text.h"

#include <unicode/ustring.h>

namespace winapi {

// Converts text both ways between UTF-16 and UTF-8 by sizing the output for the worst case,
// converting once and trimming to the length ICU reports; a failed conversion yields an empty
// string.
std::string to_utf8(std::u16string_view text) {
  // Three bytes per unit suffice: a surrogate pair is 2 units but 4 bytes.
  std::string out(text.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), int32_t(out.size()), &length, text.data(), int32_t(text.size()),
                     0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? size_t(length) : 0);
  return out;
}

std::u16string to_utf16(std::string_view text) {
  // One unit per byte suffices: 4 bytes make at most 2 units.
  std::u16string out(text.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), int32_t(out.size()), &length, text.data(),
                       int32_t(text.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? size_t(length) : 0);
  return out;
}

size_t wide_length(const char16_t* text) { return std::char_traits<char16_t>::length(text); }

}  // namespace winapi
