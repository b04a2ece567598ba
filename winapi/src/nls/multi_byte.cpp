// MultiByteToWideChar and WideCharToMultiByte over ICU converters, with the Windows rules for
// lengths (-1 includes the terminator, 0 asks for the size), flags, invalid input and the
// default character.
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/last_error.h"
#include "base/text.h"
#include "nls/code_page_names.h"
#include "nls/converters.h"
#include "winerror.h"
#include "winnls.h"

namespace {

// Code pages that accept no flags but MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS.
bool is_utf8_like(UINT cp) { return cp == CP_UTF8 || cp == 54936; }

// Code pages that accept no flags at all.
bool takes_no_flags(UINT cp) {
  // Both ranges include their ends: 50229 takes no flags, 50230 is judged as an ordinary page.
  // WideCharToMultiByte reads the same list to refuse a default character, so a page added here
  // loses that too.
  return cp == CP_UTF7 || cp == 42 || cp == 52936 || (cp >= 50220 && cp <= 50229) ||
         (cp >= 57002 && cp <= 57011);
}

bool valid_to_wide_flags(UINT cp, DWORD flags) {
  if (takes_no_flags(cp)) return flags == 0;
  if (is_utf8_like(cp)) return (flags & ~MB_ERR_INVALID_CHARS) == 0;
  return (flags & ~(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) == 0;
}

bool valid_to_narrow_flags(UINT cp, DWORD flags) {
  if (takes_no_flags(cp)) return flags == 0;
  if (is_utf8_like(cp)) return (flags & ~WC_ERR_INVALID_CHARS) == 0;
  // WC_ERR_INVALID_CHARS is left out, so for these pages it ends in ERROR_INVALID_FLAGS and never
  // reaches the stop callback.
  constexpr DWORD known = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;
  return (flags & ~known) == 0;
}

// These statuses remain when the stop callback leaves them standing; the substituting callbacks
// clear them. Input that breaks off inside a character counts too, such as UTF-8 text ending in E2
// 82.
bool is_conversion_error(UErrorCode status) {
  return status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND ||
         status == U_TRUNCATED_CHAR_FOUND || status == U_ILLEGAL_ESCAPE_SEQUENCE ||
         status == U_UNSUPPORTED_ESCAPE_SEQUENCE;
}

// Windows puts '?' for bytes a code page cannot decode (U+FFFD for UTF-8).
void to_wide_substitute(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* status) {
  // The callback also hears of resets, closes and clones, whose reasons come after UCNV_IRREGULAR.
  // No character is at fault then, so nothing may be written and the context stays unread.
  if (reason > UCNV_IRREGULAR) return;
  const UChar* replacement = static_cast<const UChar*>(context);
  *status = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, replacement, 1, 0, status);
}

// The context of to_narrow_default. The bytes are already in the target code page and go out
// unconverted; used records that at least one character was replaced.
struct substitution {
  std::string bytes;
  bool used = false;
};

void to_narrow_default(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                       UChar32, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;
  auto* substitute = static_cast<substitution*>(const_cast<void*>(context));
  substitute->used = true;
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, substitute->bytes.data(), int32_t(substitute->bytes.size()), 0, status);
}

// The code page's own default character: '?' in that code page.
std::string code_page_default_char(UConverter* converter) {
  char bytes[8];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(converter);
  int32_t length = ucnv_fromUChars(converter, bytes, sizeof bytes, u"?", 1, &status);
  ucnv_reset(converter);
  return U_SUCCESS(status) && length > 0 ? std::string(bytes, size_t(length)) : std::string("?");
}

std::string chosen_default_char(UConverter* converter, LPCSTR given) {
  if (!given) return code_page_default_char(converter);
  // A page with characters of several bytes may take a default of two bytes, a single-byte page
  // just the first: "ab" gives "ab" or "a". An empty string still yields one byte, its terminating
  // zero.
  size_t length = ucnv_getMaxCharSize(converter) > 1 ? strnlen(given, 2) : 1;
  return std::string(given, length ? length : 1);
}

// Turns the converter's status into the return value and the last error. Overflow has two
// meanings: with a target length of 0 it is the expected answer to a size query and the length is
// returned, otherwise the buffer is too small and the result is 0.
int finish(int32_t length, UErrorCode status, int target_length) {
  if (is_conversion_error(status)) return winapi::fail(ERROR_NO_UNICODE_TRANSLATION, 0);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    return target_length == 0 ? int(length) : winapi::fail(ERROR_INSUFFICIENT_BUFFER, 0);
  }
  if (U_FAILURE(status)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  winapi::set_last_error(ERROR_SUCCESS);
  return int(length);
}

// The checks both directions share; the converter, or null with the last error set.
template <class Source, class Target>
UConverter* prepare_converter(UINT code_page, DWORD flags, bool (*valid_flags)(UINT, DWORD), const Source* source,
                    int source_length, const Target* target, int target_length, UINT& cp) {
  // The one negative length allowed is -1, and a null target passes only with length 0, the size
  // query. cp is set after these checks, so callers may read it only when a converter comes back.
  if (!source || source_length == 0 || source_length < -1 || target_length < 0 || (target_length > 0 && !target))
    return winapi::fail(ERROR_INVALID_PARAMETER, nullptr);
  cp = winapi::effective_code_page(code_page);
  UConverter* converter = winapi::converter_for(cp);
  if (converter && !valid_flags(cp, flags)) return winapi::fail(ERROR_INVALID_FLAGS, nullptr);
  return converter;
}

// ASCII text reads the same in UTF-8 and UTF-16: it is copied without a converter (the console's
// lines, the command line). The answer is the length, or -1 when the text is not ASCII alone.
template <class Source, class Target>
int copied_ascii(UINT code_page, DWORD flags, bool (*valid_flags)(UINT, DWORD), const Source* source,
                 int source_length, Target* target, int target_length) {
  // Bad arguments, other pages and bad flags give -1 without setting an error; the caller then
  // goes on to prepare_converter, which repeats the checks and reports them.
  if (!source || source_length == 0 || source_length < -1 || target_length < 0 || (target_length > 0 && !target))
    return -1;
  UINT cp = winapi::effective_code_page(code_page);
  if (cp != CP_UTF8 || !valid_flags(cp, flags)) return -1;
  int length = 0;
  // With -1 the scan stops at the zero; with a given length, zeros inside the text count as ASCII.
  // A negative char widens to 0xFF80 or more, so the same test catches it.
  for (; source_length == -1 ? source[length] != 0 : length < source_length; ++length)
    if (uint16_t(source[length]) >= 0x80) return -1;
  if (source_length == -1) ++length;  // the terminator
  if (target_length == 0) return finish(length, U_ZERO_ERROR, 0);
  // What fits is written even when the rest does not, as the converters do.
  for (int i = 0; i < length && i < target_length; ++i) target[i] = Target(source[i]);
  // "abc" with -1 has length 4: a target of 3 receives "abc" and the call returns 0 with
  // ERROR_INSUFFICIENT_BUFFER.
  return finish(length, length > target_length ? U_BUFFER_OVERFLOW_ERROR : U_ZERO_ERROR, target_length);
}

}  // namespace

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR source, int source_length, LPWSTR target,
                        int target_length) {
  int ascii = copied_ascii(code_page, flags, valid_to_wide_flags, source, source_length, target, target_length);
  if (ascii >= 0) return ascii;
  UINT cp;
  UConverter* converter = prepare_converter(code_page, flags, valid_to_wide_flags, source, source_length, target, target_length, cp);
  if (!converter) return 0;
  if (source_length == -1) source_length = int(std::strlen(source)) + 1;

  // Static, because the converter keeps the pointer to its callback context after this call
  // returns.
  static const UChar replacement_utf8 = 0xFFFD, replacement_other = u'?';
  UErrorCode status = U_ZERO_ERROR;
  if (flags & MB_ERR_INVALID_CHARS)
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  else
    ucnv_setToUCallBack(converter, to_wide_substitute, cp == CP_UTF8 ? &replacement_utf8 : &replacement_other,
                        nullptr, nullptr, &status);
  int32_t length = ucnv_toUChars(converter, target_length ? target : nullptr, target_length, source,
                                 source_length, &status);
  // ICU warns when the result fills the target exactly and leaves no room for its own zero; that
  // counts as success here.
  return finish(length, status == U_STRING_NOT_TERMINATED_WARNING ? U_ZERO_ERROR : status, target_length);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR source, int source_length, LPSTR target,
                        int target_length, LPCSTR default_char, LPBOOL used_default_char) {
  // With either default-character argument the shortcut is skipped, so that UTF-8 reaches the
  // check below that refuses them, even for plain ASCII.
  if (!default_char && !used_default_char) {
    int ascii = copied_ascii(code_page, flags, valid_to_narrow_flags, source, source_length, target, target_length);
    if (ascii >= 0) return ascii;
  }
  UINT cp;
  UConverter* converter = prepare_converter(code_page, flags, valid_to_narrow_flags, source, source_length, target, target_length, cp);
  if (!converter) return 0;
  bool unicode_target = is_utf8_like(cp) || takes_no_flags(cp);
  if (unicode_target && (default_char || used_default_char)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  if (source_length == -1) source_length = int(winapi::wide_length(source)) + 1;

  substitution substitute;
  UErrorCode status = U_ZERO_ERROR;
  if (flags & WC_ERR_INVALID_CHARS) {
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  } else if (unicode_target) {
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
  } else {
    // The bytes are worked out before to_narrow_default is installed, so encoding '?' cannot set
    // used. The converter holds the address of substitute, which must live until the conversion
    // ends.
    substitute.bytes = chosen_default_char(converter, default_char);
    ucnv_setFromUCallBack(converter, to_narrow_default, &substitute, nullptr, nullptr, &status);
  }
  // The converter keeps this setting, so it is written on each call and not just when
  // WC_NO_BEST_FIT_CHARS is present.
  ucnv_setFallback(converter, !(flags & WC_NO_BEST_FIT_CHARS));
  int32_t length = ucnv_fromUChars(converter, target_length ? target : nullptr, target_length,
                                   reinterpret_cast<const UChar*>(source), source_length, &status);
  // A size query fills this too, as ICU runs the callback while it counts.
  if (used_default_char) *used_default_char = substitute.used ? TRUE : FALSE;
  return finish(length, status == U_STRING_NOT_TERMINATED_WARNING ? U_ZERO_ERROR : status, target_length);
}
