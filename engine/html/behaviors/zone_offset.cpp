// Reading the "timezone" attribute. An offset too large for the tick count reads as any other
// text that is no offset does: as UTC.
#include "html/behaviors/zone_offset.h"

#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "tool/time/date_time.h"

namespace html::behavior {

namespace {

constexpr int64_t ticks_per_minute = 60 * 10'000'000ll;

void skip_blanks(tool::wchars text, size_t& at) {
  while (at < text.length && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\n' || text[at] == u'\r')) ++at;
}

// A run of decimal digits after optional white space; false when there is none or it overflows.
bool read_digits(tool::wchars text, size_t& at, int64_t& out) {
  skip_blanks(text, at);
  size_t start = at;
  out = 0;
  for (; at < text.length && text[at] >= u'0' && text[at] <= u'9'; ++at)
    if (__builtin_mul_overflow(out, 10, &out) || __builtin_add_overflow(out, int64_t(text[at] - u'0'), &out)) return false;
  return at > start;
}

}  // namespace

int64_t parse_zone_offset(tool::wchars text) {
  if (text.empty() || text == tool::wchars(u"local")) return tool::date_time::local_offset();
  if (text == tool::wchars(u"utc") || text == tool::wchars(u"UTC")) return 0;
  size_t at = 0;
  bool negative = false;
  if (text[0] == u'+' || text[0] == u'-') {
    negative = text[0] == u'-';
    at = 1;
  }
  int64_t hours = 0, minutes = 0, total = 0;
  if (!read_digits(text, at, hours) || at >= text.length || text[at] != u':') return 0;
  ++at;
  if (!read_digits(text, at, minutes) || at != text.length) return 0;
  if (__builtin_mul_overflow(hours, 60, &total) || __builtin_add_overflow(total, minutes, &total) ||
      __builtin_mul_overflow(total, ticks_per_minute, &total))
    return 0;
  return negative ? -total : total;
}

int64_t zone_offset_of(const element* e) {
  tool::ustring text;
  if (!e || !e->attributes.try_get(attribute_id_of_cstr("timezone"), text)) return tool::date_time::local_offset();
  return parse_zone_offset(text.to_slice());
}

}  // namespace html::behavior
