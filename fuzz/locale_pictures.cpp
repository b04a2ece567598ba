// Fuzzes the national-language formatting of outside text: date and time pictures, number and
// currency texts with format records made from the input, and string comparison. Every
// answer must fit the size the same call reported.
#include <winnls.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each input becomes a locale, a date and time, format records and two readings of the bytes from
// offset 8: 16-bit units for pictures and comparison, 7-bit characters for number texts. Each
// formatting call goes to check_sized as a lambda, which runs it once for the size and once to
// write. The comparison has just the range of its result checked.
const LCID locales[] = {0x0409, 0x0407, 0x040C, 0x0411, 0x0419, 0x0439, 0x0401, LOCALE_INVARIANT};

// The size counts the terminating zero; 0 means the call refused its input, which is accepted. The
// buffer has one spare unit of filler: for a size of 5, out[4] must be the terminator and out[5]
// still 0x5A5A, so a write past the reported size shows.
template <class Format>
void check_sized(Format format) {
  int needed = format(nullptr, 0);
  if (needed < 0 || needed > 100000) abort();
  if (needed == 0) return;
  std::u16string out(size_t(needed) + 1, u'\x5a5a');
  if (format(out.data(), needed) != needed) abort();
  if (out[size_t(needed) - 1] != 0 || out[size_t(needed)] != u'\x5a5a') abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  LCID lcid = locales[data[0] % (sizeof locales / sizeof locales[0])];
  DWORD time_flags = data[1] & 0x0F;
  // Days stop at 28 so that they exist in every month; years run from 1601 to 1601 + 255 * 37 =
  // 11036.
  SYSTEMTIME when{WORD(1601 + data[2] * 37), WORD(1 + data[3] % 12), 0, WORD(1 + data[4] % 28),
                  WORD(data[5] % 24), WORD(data[6] % 60), WORD(data[7] % 60), 0};
  std::u16string text;
  for (size_t i = 8; i + 1 < size; i += 2) text += char16_t(data[i] | (data[i + 1] << 8));
  std::u16string narrow_text;  // the same bytes as ASCII-range number text
  for (size_t i = 8; i < size; ++i) narrow_text += char16_t(data[i] & 0x7F);

  check_sized([&](LPWSTR out, int n) { return GetDateFormatW(lcid, 0, &when, text.c_str(), out, n); });
  check_sized([&](LPWSTR out, int n) { return GetTimeFormatW(lcid, time_flags, &when, text.c_str(), out, n); });
  check_sized([&](LPWSTR out, int n) { return GetNumberFormatW(lcid, 0, narrow_text.c_str(), nullptr, out, n); });
  check_sized([&](LPWSTR out, int n) { return GetCurrencyFormatW(lcid, 0, narrow_text.c_str(), nullptr, out, n); });

  char16_t decimal[] = u",", thousand[] = u"\u00a0", symbol[] = u"\u20ac";
  NUMBERFMTW number{UINT(data[1] % 10), UINT(data[2] & 1), UINT(data[3]) * 37, decimal, thousand, UINT(data[4] % 5)};
  check_sized([&](LPWSTR out, int n) { return GetNumberFormatW(lcid, 0, narrow_text.c_str(), &number, out, n); });
  CURRENCYFMTW money{number.NumDigits, number.LeadingZero, number.Grouping, decimal, thousand,
                     UINT(data[5] % 16), UINT(data[6] % 4), symbol};
  check_sized([&](LPWSTR out, int n) { return GetCurrencyFormatW(lcid, 0, narrow_text.c_str(), &money, out, n); });

  size_t half = text.size() / 2;
  // Explicit lengths let zero units inside the text take part in the comparison.
  int order = CompareStringW(lcid, DWORD(data[2]) | (DWORD(data[3] & 3) << 16), text.data(), int(half),
                             text.data() + half, int(text.size() - half));
  if (order < 0 || order > CSTR_GREATER_THAN) abort();
  return 0;
}
