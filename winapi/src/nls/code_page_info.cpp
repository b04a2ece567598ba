// GetCPInfo, IsValidCodePage and the ANSI and OEM code pages (both UTF-8).
#include <unicode/ucnv.h>

#include <cstring>

#include "base/last_error.h"
#include "nls/code_page_names.h"
#include "nls/converters.h"
#include "winerror.h"
#include "winnls.h"

namespace {

// The lead-byte ranges of a double-byte code page, as up to five pairs ending in 0, 0.
void fill_lead_bytes(UConverter* converter, CPINFO& info) {
  UConverterType type = ucnv_getType(converter);
  // Converters of other types leave the ranges as the caller zeroed them.
  if (type != UCNV_DBCS && type != UCNV_MBCS) return;
  UBool starters[256];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_getStarters(converter, starters, &status);
  if (U_FAILURE(status)) return;
  int written = 0;
  // The bound keeps two bytes free for the closing zeros: with 12 bytes, pairs start at 0, 2, 4, 6
  // and 8, and at 10 the loop stops.
  for (int byte = 0; byte < 256 && written + 2 < MAX_LEADBYTES;) {
    if (!starters[byte]) {
      ++byte;
      continue;
    }
    int first = byte;
    while (byte < 256 && starters[byte]) ++byte;
    // Both ends are inclusive, while byte is already one past the run: starters 0x81 to 0x9F stop
    // it at 0xA0 and give the pair 0x81, 0x9F.
    info.LeadByte[written++] = BYTE(first);
    info.LeadByte[written++] = BYTE(byte - 1);
  }
}

}  // namespace

BOOL GetCPInfo(UINT code_page, LPCPINFO info) {
  if (!info) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  UINT cp = winapi::effective_code_page(code_page);
  UConverter* converter = winapi::converter_for(cp);
  // converter_for has already set the last error.
  if (!converter) return FALSE;
  std::memset(info, 0, sizeof *info);
  info->MaxCharSize = cp == CP_UTF8 ? 4 : cp == CP_UTF7 ? 5 : UINT(ucnv_getMaxCharSize(converter));
  info->DefaultChar[0] = '?';
  if (cp != CP_UTF8 && cp != CP_UTF7) {
    char bytes[4];
    UErrorCode status = U_ZERO_ERROR;
    // Other code pages may encode the question mark differently: in EBCDIC code page 37 it is
    // 0x6F. If the conversion fails or does not fit, the '?' set above stays.
    int32_t length = ucnv_fromUChars(converter, bytes, sizeof bytes, u"?", 1, &status);
    if (U_SUCCESS(status) && length >= 1 && length <= MAX_DEFAULTCHAR) std::memcpy(info->DefaultChar, bytes, size_t(length));
    ucnv_reset(converter);
    fill_lead_bytes(converter, *info);
  }
  return TRUE;
}

BOOL IsValidCodePage(UINT code_page) {
  // Tested first because icu_converter_name would map these numbers to real code pages and find
  // their converters.
  if (code_page == CP_ACP || code_page == CP_OEMCP || code_page == CP_MACCP || code_page == CP_THREAD_ACP)
    return FALSE;  // pseudo code pages, not code pages
  return winapi::icu_converter_name(code_page) ? TRUE : FALSE;
}

UINT GetACP() { return CP_UTF8; }
UINT GetOEMCP() { return CP_UTF8; }

BOOL IsDBCSLeadByteEx(UINT code_page, BYTE byte) {
  CPINFO info;
  if (!GetCPInfo(code_page, &info)) return FALSE;
  // Stops at the first zero pair, so a code page without lead bytes gives FALSE.
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    if (byte >= info.LeadByte[i] && byte <= info.LeadByte[i + 1]) return TRUE;
  return FALSE;
}
