// Fuzzes the output formatters with values of random types, "format" texts and locales: every
// case gives text in bounded time, and a value a type refuses shows the fallback text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_bytes.h"
#include "html/behaviors/output.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace {

// Draws a type, a locale, a format choice, a zone offset and a value from the front of the input,
// then reads what is left as text. That text can serve as the value, as the format, or as both at
// once. A single format call follows, and its result is checked against the em dash passed as the
// fallback.
const char16_t* const output_types[] = {u"",     u"text",       u"integer", u"decimal",    u"number",
                                        u"currency", u"date", u"date-local", u"time", u"time-local"};
const char16_t* const output_locales[] = {u"en-US", u"de-DE", u"fr-FR", u"ja-JP", u"", u"xx-YY", u"ar-SA"};
const char16_t* const output_formats[] = {u"",      u"long",   u"short", u"full",
                                          u"{precision:3}", u"{precision:400,grouping:32}",
                                          u"{currency:\"€\",negative-order:4,decimal-sep:\",\"}", u"dddd d MMMM yyyy",
                                          u"HH:mm:ss tt"};

// The rest of the bytes as UTF-16 text: a literal the formatters parse, or a picture.
tool::ustring output_rest(fuzz_bytes& in) {
  // An odd last byte is dropped: 5 bytes left give 2 units.
  size_t count = (in.size - in.at) / 2;
  tool::array<char16_t> units;
  for (size_t i = 0; i < count; ++i) units.push(char16_t(in.half()));
  return tool::ustring(units.to_slice());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_bytes in{data, size};
  const char16_t* type = output_types[in.small(std::size(output_types))];
  const char16_t* locale = output_locales[in.small(std::size(output_locales))];
  // One choice more than the table holds: with 9 formats, 0 to 8 pick an entry and 9 picks the
  // input's own text.
  int format_pick = in.small(std::size(output_formats) + 1);
  // Widening before the multiplication keeps it from overflowing: 2147483647 becomes
  // 2147483647000.
  int64_t zone = int64_t(int32_t(in.word())) * 1000;
  uint64_t bits = uint64_t(in.word()) | uint64_t(in.word()) << 32;
  tool::value v;
  switch (in.small(6)) {
    case 0: v = tool::value::make_int(int32_t(bits)); break;
    case 1: v = tool::value::make_int64(int64_t(bits)); break;
    case 2: {
      double d;
      // Copying the raw bits lets NaN, infinities and denormals through, which a conversion from
      // an integer would not produce.
      std::memcpy(&d, &bits, sizeof d);
      v = tool::value::make_float(d);
      break;
    }
    case 3: v = tool::value::make_date(int64_t(bits), 0); break;
    case 4: v = tool::value::make_bool(bits & 1); break;
    default: break;
  }
  tool::ustring rest = output_rest(in);
  // The default case above leaves the value undefined. It becomes a string here, or stays
  // undefined when no text is left.
  if (v.is_undefined() && !rest.is_empty()) v = tool::value::make_string(rest.to_slice());
  // This is a slice, so rest has to live until the format call is done.
  tool::wchars format = format_pick < int(std::size(output_formats)) ? tool::wchars(output_formats[format_pick])
                                                                      : rest.to_slice();
  auto r = html::behavior::output_ctl::format(tool::wchars(type), v, tool::wchars(locale), tool::wchars(u"\u2014"),
                                              format, zone);
  // Only a refused value is checked; an accepted one may give any text.
  if (r.invalid == html::behavior::output_ctl::flag::on && !(r.text.to_slice() == tool::wchars(u"\u2014"))) abort();
  return 0;
}
