// Named encodings: a sorted name table, UTF-8 and UTF-16 handled here, every other code page
// through the system's converters.
#include "tool/text/encodings.h"

#include <winnls.h>

#include <algorithm>
#include <string_view>

#include "tool/containers/array.h"
#include "tool/text/string.h"
#include "tool/text/text_ops.h"
#include "tool/unicode/utf8.h"

namespace tool {

namespace {

// Converts between bytes in a named encoding and UTF-16 text. Decoding and encoding both start in
// code_page_of, which finds the name in the table by binary search, and then switch on the number
// it returns. UTF-8 and the two UTF-16 byte orders have branches of their own; other numbers go to
// the system converters, which are called twice, once to measure and once to convert. The number 0
// stands both for "system" and for a failed lookup, so the two directions cannot tell these apart.
// The only shared data is constant.
struct encoding_name {
  const char* name;
  unsigned code_page;
};

// The system converters do not take 1200 and 1201, so both must be caught in the switches before
// the default branch.
constexpr unsigned utf16le = 1200, utf16be = 1201, utf8 = 65001;

// Sorted by name.
constexpr encoding_name encoding_names[] = {
    {"asmo-708", 708}, {"big5", 950}, {"cp1026", 1026}, {"cp866", 866}, {"cp870", 870}, {"csiso2022jp", 50221},
    {"dos-720", 720}, {"dos-862", 862}, {"ebcdic-cp-us", 37}, {"euc-cn", 51936}, {"euc-jp", 51932},
    {"euc-kr", 51949}, {"gb2312", 936}, {"gbk", 936}, {"hz-gb-2312", 52936}, {"ibm437", 437}, {"ibm737", 737},
    {"ibm775", 775}, {"ibm850", 850}, {"ibm852", 852}, {"ibm857", 857}, {"ibm861", 861}, {"ibm869", 869},
    {"iso-2022-jp", 50222}, {"iso-2022-kr", 50225}, {"iso-8859-1", 1252}, {"iso-8859-15", 28605},
    {"iso-8859-2", 28592}, {"iso-8859-3", 28593}, {"iso-8859-4", 28594}, {"iso-8859-5", 28595},
    {"iso-8859-6", 28596}, {"iso-8859-7", 28597}, {"iso-8859-8", 28598}, {"iso-8859-8-i", 38598},
    {"iso-8859-9", 28599}, {"johab", 1361}, {"koi8-r", 20866}, {"koi8-u", 21866}, {"ks_c_5601-1987", 949},
    {"macintosh", 10000}, {"oem", 1}, {"shift_jis", 932}, {"system", 0}, {"us-ascii", 1252},
    {"utf-16be", utf16be}, {"utf-16le", utf16le}, {"utf-7", 65000}, {"utf-8", utf8}, {"windows-1250", 1250},
    {"windows-1251", 1251}, {"windows-1252", 1252}, {"windows-1253", 1253}, {"windows-1254", 1254},
    {"windows-1255", 1255}, {"windows-1256", 1256}, {"windows-1257", 1257}, {"windows-1258", 1258},
    {"windows-874", 874}, {"x-chinese-cns", 20000}, {"x-chinese-eten", 20002}, {"x-ebcdic-arabic", 20420},
    {"x-ebcdic-cp-us-euro", 1140}, {"x-ebcdic-cyrillicrussian", 20880},
    {"x-ebcdic-cyrillicserbianbulgarian", 21025}, {"x-ebcdic-denmarknorway", 20277},
    {"x-ebcdic-denmarknorway-euro", 1142}, {"x-ebcdic-finlandsweden", 20278},
    {"x-ebcdic-finlandsweden-euro", 1143}, {"x-ebcdic-france-euro", 1147}, {"x-ebcdic-germany", 20273},
    {"x-ebcdic-germany-euro", 1141}, {"x-ebcdic-greek", 20423}, {"x-ebcdic-greekmodern", 875},
    {"x-ebcdic-hebrew", 20424}, {"x-ebcdic-icelandic", 20871}, {"x-ebcdic-icelandic-euro", 1149},
    {"x-ebcdic-international-euro", 1148}, {"x-ebcdic-italy", 20280}, {"x-ebcdic-italy-euro", 1144},
    {"x-ebcdic-japaneseandjapaneselatin", 50939}, {"x-ebcdic-japaneseandkana", 50930},
    {"x-ebcdic-japaneseanduscanada", 50931}, {"x-ebcdic-japanesekatakana", 20290},
    {"x-ebcdic-koreanandkoreanextended", 50933}, {"x-ebcdic-koreanextended", 20833},
    {"x-ebcdic-simplifiedchinese", 50935}, {"x-ebcdic-spain", 20284}, {"x-ebcdic-spain-euro", 1145},
    {"x-ebcdic-thai", 20838}, {"x-ebcdic-traditionalchinese", 50937}, {"x-ebcdic-turkish", 20905},
    {"x-ebcdic-uk", 20285}, {"x-ebcdic-uk-euro", 1146}, {"x-europa", 29001}, {"x-ia5", 20105},
    {"x-ia5-german", 20106}, {"x-ia5-norwegian", 20108}, {"x-ia5-swedish", 20107}, {"x-iscii-as", 57006},
    {"x-iscii-be", 57003}, {"x-iscii-de", 57002}, {"x-iscii-gu", 57010}, {"x-iscii-ka", 57008},
    {"x-iscii-ma", 57009}, {"x-iscii-or", 57007}, {"x-iscii-pa", 57011}, {"x-iscii-ta", 57004},
    {"x-iscii-te", 57005}, {"x-mac-arabic", 10004}, {"x-mac-ce", 10029}, {"x-mac-chinesesimp", 10008},
    {"x-mac-chinesetrad", 10002}, {"x-mac-cyrillic", 10007}, {"x-mac-greek", 10006}, {"x-mac-hebrew", 10005},
    {"x-mac-icelandic", 10079}, {"x-mac-japanese", 10001}, {"x-mac-korean", 10003}, {"x-mac-turkish", 10081},
};

// The shortest names in the table, such as "gbk", have 3 characters and the longest, such as
// "x-ebcdic-cyrillicserbianbulgarian", 33. A longer name added to the table would not be found
// until the maximum is raised, which also sizes the buffer in code_page_of.
constexpr size_t min_name_length = 3, max_name_length = 33;

ustring from_units(const array<char16_t>& units) { return ustring(units.data(), units.length()); }

// UTF-16 code units from byte pairs; big-endian pairs an odd last byte with 0.
ustring decode_utf16(bytes data, bool big_endian) {
  // Five bytes give three units in big-endian order but two in little-endian order, where the odd
  // last byte is dropped.
  size_t count = big_endian ? (data.length + 1) / 2 : data.length / 2;
  ustring text;
  text.set_length(count, false);
  char16_t* out = text.head();
  for (size_t i = 0; i < count; ++i) {
    // The bound check matters only for the big-endian odd byte, since the little-endian count is
    // rounded down.
    uint8_t first = data[2 * i], second = 2 * i + 1 < data.length ? data[2 * i + 1] : 0;
    // The bytes 04 16 become 0x0416 in big-endian order and 0x1604 in little-endian order. A byte
    // order mark is not interpreted; it stays in the text as a unit.
    out[i] = big_endian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
  }
  return text;
}

ustring decode_code_page(bytes data, unsigned code_page) {
  auto source = reinterpret_cast<const char*>(data.start);
  // The system takes lengths as int, so larger input gives empty text instead of a truncated
  // length.
  if (data.length > INT32_MAX) return ustring();
  // With no target the call only returns the number of units needed. The source length is
  // explicit, so zero bytes inside the data do not end it and no terminator is counted.
  int length = MultiByteToWideChar(code_page, 0, source, int(data.length), nullptr, 0);
  // Empty input ends here too, because the system treats a source length of 0 as an error.
  if (length <= 0) return ustring();
  array<char16_t> units;
  units.resize(size_t(length));
  length = MultiByteToWideChar(code_page, 0, source, int(data.length), units.data(), length);
  return ustring(units.data(), size_t(length > 0 ? length : 0));
}

bool encode_code_page(wchars text, unsigned code_page, array<uint8_t>& out) {
  // Must come before the system call, which fails on length 0 and would turn empty text into an
  // error.
  if (text.empty()) return true;
  if (text.length > INT32_MAX) return false;
  // The flags stay 0 and the default-character arguments null because the system rejects other
  // values for some pages, 65000 ("utf-7") among them.
  int length = WideCharToMultiByte(code_page, 0, text.start, int(text.length), nullptr, 0, nullptr, nullptr);
  if (length <= 0) return false;
  array<char> converted;
  converted.resize(size_t(length));
  length = WideCharToMultiByte(code_page, 0, text.start, int(text.length), converted.data(), length, nullptr, nullptr);
  if (length <= 0) return false;
  // Appending waits until both calls have succeeded, which is what leaves out unchanged on
  // failure.
  out.append(reinterpret_cast<const uint8_t*>(converted.data()), size_t(length));
  return true;
}

}  // namespace

unsigned code_page_of(chars encoding) {
  // This check also keeps the loop below inside the fixed buffer.
  if (encoding.length < min_name_length || encoding.length > max_name_length) return 0;
  char lower[max_name_length];
  for (size_t i = 0; i < encoding.length; ++i) {
    char c = encoding[i];
    // Only ASCII letters are folded, independent of the locale; table names must therefore be in
    // lower case to match.
    lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  std::string_view name(lower, encoding.length);
  auto end = std::end(encoding_names);
  // The search yields the first entry not less than the name, so equality is still checked:
  // "utf-9" lands on "windows-1250" and gives 0.
  auto found = std::lower_bound(std::begin(encoding_names), end, name,
                                [](const encoding_name& e, std::string_view n) { return std::string_view(e.name) < n; });
  return found != end && std::string_view(found->name) == name ? found->code_page : 0;
}

ustring decode_to_wide(bytes data, chars encoding) {
  unsigned code_page = code_page_of(encoding);
  switch (code_page) {
    case 0:
    case utf8: {
      array<char16_t> units;
      utf8_decode_append(data, units);
      return from_units(units);
    }
    case utf16le: return decode_utf16(data, false);
    case utf16be: return decode_utf16(data, true);
    default: return decode_code_page(data, code_page);
  }
}

bool encode_from_wide(wchars text, chars encoding, array<uint8_t>& out) {
  unsigned code_page = code_page_of(encoding);
  switch (code_page) {
    case 0: return false;
    case utf8: {
      string bytes = to_utf8_bom(text, false);
      out.append(reinterpret_cast<const uint8_t*>(bytes.c_str()), bytes.length());
      return true;
    }
    case utf16le:
    case utf16be:
      // Units are written one by one, low byte first unless swapped: 0x0416 becomes 16 04, or 04
      // 16 for big-endian. Surrogates pass through as they are, and no byte order mark is added.
      for (char16_t c : text) {
        uint8_t pair[2] = {uint8_t(c & 0xFF), uint8_t(c >> 8)};
        if (code_page == utf16be) std::swap(pair[0], pair[1]);
        out.append(pair, 2);
      }
      return true;
    default: return encode_code_page(text, code_page, out);
  }
}

}  // namespace tool
