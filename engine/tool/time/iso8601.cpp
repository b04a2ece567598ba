// The ISO 8601 text form of date_time ("2024-03-05T10:20:30Z", "10:20", "2024-03-05+02:00")
// and time-zone offsets. The reader takes each part as a bounded decimal number and checks
// its range, so no text can push the tick count out of range.
#include <cstdio>

#include "tool/text/ascii.h"
#include "tool/time/date_time.h"
#include "tool/text/string.h"
#include "tool/text/string_convert.h"

namespace tool {

namespace {

constexpr int max_digits = 9;  // any 9-digit number fits an int

class iso_reader {
public:
  explicit iso_reader(chars text) : s_(text) {}

  bool at_end() const { return s_.empty(); }
  char peek() const { return s_.empty() ? 0 : s_[0]; }
  bool skip(char c) {
    if (peek() != c) return false;
    s_.prune(1);
    return true;
  }
  bool skip_either(char a, char b) { return skip(a) || skip(b); }
  // The next character is c and a number follows it.
  bool number_after(char c) const {
    if (peek() != c) return false;
    chars t = s_.sub(1);
    while (!t.empty() && ascii::is_space(t[0])) t.prune(1);
    return !t.empty() && ascii::is_digit(t[0]);
  }

  // White space, then 1 to 9 decimal digits.
  bool number(int& out) {
    while (!s_.empty() && ascii::is_space(s_[0])) s_.prune(1);
    int digits = 0;
    out = 0;
    while (!s_.empty() && ascii::is_digit(s_[0])) {
      if (++digits > max_digits) return false;
      out = out * 10 + (s_[0] - '0');
      s_.prune(1);
    }
    return digits > 0;
  }

  // A number in min..max.
  bool number_in(int& out, int min, int max) { return number(out) && out >= min && out <= max; }

  // Whole seconds and an optional fraction, read as milliseconds (further digits dropped).
  bool seconds(int& whole, int& milliseconds) {
    if (!number_in(whole, 0, 60)) return false;
    milliseconds = 0;
    if (!skip('.')) return true;
    int digits = 0;
    while (!s_.empty() && ascii::is_digit(s_[0])) {
      if (digits++ < 3) milliseconds = milliseconds * 10 + (s_[0] - '0');
      s_.prune(1);
    }
    for (int i = digits; i < 3; ++i) milliseconds *= 10;
    return digits > 0;
  }

  // "hours:minutes" closing the text, as signed minutes.
  bool offset_to_end(int sign, int& minutes) {
    int h, m;
    if (!number_in(h, 0, 23) || !skip(':') || !number_in(m, 0, 59) || !at_end()) return false;
    minutes = sign * (h * 60 + m);
    return true;
  }

private:
  chars s_;
};

struct iso_text {
  date_time::parts parts;
  unsigned flags = 0;
  int offset_minutes = 0;
};

// The end of the text, "Z" or an offset.
bool read_zone(iso_reader& r, iso_text& t) {
  if (r.at_end()) return true;
  if (r.skip_either('Z', 'z')) {
    t.flags |= date_time::ISO_TIME_ZONE;
    return r.at_end();
  }
  char sign = r.peek();
  if (!r.skip_either('+', '-')) return false;
  t.flags |= date_time::ISO_TIME_ZONE;
  return r.offset_to_end(sign == '-' ? -1 : 1, t.offset_minutes);
}

// After the hour: ":minutes", then the end, a zone, or ":seconds" and a zone.
bool read_time_rest(iso_reader& r, iso_text& t) {
  if (!r.skip(':') || !r.number_in(t.parts.minute, 0, 59)) return false;
  if (r.skip(':')) {
    if (!r.seconds(t.parts.second, t.parts.millisecond)) return false;
    t.flags |= date_time::ISO_SECONDS;
  }
  return read_zone(r, t);
}

bool read_iso(iso_reader& r, iso_text& t) {
  int first;
  if (!r.number(first)) return false;
  if (r.peek() == ':') {
    t.flags = date_time::ISO_TIME;
    t.parts.hour = first;
    return first <= 23 && read_time_rest(r, t);
  }
  t.parts.year = first;
  if (first > date_time::max_year || !r.skip('-') || !r.number_in(t.parts.month, 1, 12) || !r.skip('-') ||
      !r.number_in(t.parts.day, 1, days_in_month(first, t.parts.month)))
    return false;
  t.flags = date_time::ISO_DATE;
  if (r.number_after('T') || r.number_after('t') || r.number_after(' ')) {
    r.skip(r.peek());
    t.flags |= date_time::ISO_TIME;
    return r.number_in(t.parts.hour, 0, 23) && read_time_rest(r, t);
  }
  return read_zone(r, t);
}


}  // namespace

date_time date_time::parse_iso(chars text, unsigned& flags) {
  iso_reader r(text);
  iso_text t;
  date_time result;
  flags = 0;
  if (!read_iso(r, t) || !from_parts(t.parts, result)) return date_time();
  result.ticks -= t.offset_minutes * ticks_per_minute;
  flags = t.flags;
  return result;
}

date_time date_time::parse_iso_w(wchars text, unsigned& flags) {
  string narrow;
  wide_to_ansi(narrow, trim(text));
  return parse_iso(narrow, flags);
}

string date_time::to_iso(unsigned flags) const {
  date_time t = *this;
  if (flags & ISO_TIME_ZONE) t.to_local();
  parts p = t.to_parts();
  char buffer[80];
  int n;
  switch (flags & 0xF) {
    case ISO_TIME:
      n = snprintf(buffer, sizeof buffer, "%02d:%02d", p.hour, p.minute);
      break;
    case ISO_DATE | ISO_TIME:
      n = snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
      break;
    case ISO_TIME | ISO_SECONDS:
      n = snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
      break;
    case ISO_DATE | ISO_TIME | ISO_SECONDS:
      n = snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                   p.second);
      break;
    default:
      n = snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
      break;
  }
  if (flags & ISO_TIME_ZONE) {
    int64_t minutes = t.offset / ticks_per_minute;
    int64_t a = minutes < 0 ? -minutes : minutes;
    n += snprintf(buffer + n, sizeof buffer - size_t(n), "%c%02d:%02d", minutes < 0 ? '-' : '+', int(a / 60),
                  int(a % 60));
  }
  return string(buffer, size_t(n));
}

int64_t parse_time_zone(chars text) {
  if (text == chars("local")) return date_time::local_offset();
  if (text == chars("utc") || text == chars("UTC")) return 0;
  iso_reader r(text);
  char sign = r.peek();
  r.skip_either('+', '-');
  int minutes;
  if (!r.offset_to_end(sign == '-' ? -1 : 1, minutes)) return 0;
  return minutes * ticks_per_minute;
}

}  // namespace tool
