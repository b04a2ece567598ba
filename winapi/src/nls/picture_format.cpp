// The picture formatter: the picture is split into field and literal tokens, fields that the
// flags leave out are removed together with the literal text that joins them to the previous
// field, and the rest is written out.
#include "nls/picture_format.h"

#include <algorithm>
#include <vector>

#include "kernel/calendar.h"
#include "nls/locale_data.h"
#include "winnls.h"

namespace winapi {
namespace {

// A field is a run of one letter with its length in count; literal text has letter 0 and uses text
// alone.
struct token {
  char16_t letter = 0;  // 0 for literal text
  size_t count = 0;
  std::u16string text;
};

std::vector<token> tokenize(std::u16string_view picture, std::u16string_view field_letters) {
  std::vector<token> tokens;
  // Joins neighbouring literal pieces into one token, so quoted and plain text side by side act as
  // one separator.
  auto literal = [&]() -> std::u16string& {
    if (tokens.empty() || tokens.back().letter) tokens.push_back(token{});
    return tokens.back().text;
  };
  for (size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'') {
      // Tested before the quoted case, which would read the pair as an empty text.
      if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
        literal() += u'\'';
        i += 2;
        continue;
      }
      size_t close = picture.find(u'\'', i + 1);
      // An unclosed quote takes the rest of the picture.
      if (close == std::u16string_view::npos) close = picture.size();
      literal() += picture.substr(i + 1, close - i - 1);
      i = close + 1;
      continue;
    }
    if (field_letters.find(c) == std::u16string_view::npos) {
      literal() += c;
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < picture.size() && picture[end] == c) ++end;
    tokens.push_back(token{c, end - i, {}});
    i = end;
  }
  return tokens;
}

std::u16string number(unsigned value, size_t width) {
  std::u16string text;
  // The do loop writes a digit even for 0. The width only pads, so 5 at width 2 is 05 and 2024 at
  // width 1 stays whole.
  do text.insert(text.begin(), char16_t(u'0' + value % 10));
  while (value /= 10);
  if (text.size() < width) text.insert(0, width - text.size(), u'0');
  return text;
}

std::u16string join(const std::vector<token>& tokens, auto field_text) {
  std::u16string out;
  for (const token& t : tokens) out += t.letter ? field_text(t) : t.text;
  return out;
}

// Removes the fields of `letters` with the literal text before each (after it, for a field
// that comes first).
void drop_fields(std::vector<token>& tokens, std::u16string_view letters) {
  for (size_t i = 0; i < tokens.size();) {
    if (!tokens[i].letter || letters.find(tokens[i].letter) == std::u16string_view::npos) {
      ++i;
      continue;
    }
    // Dropping s from h:mm:ss tt takes the colon before ss and leaves h:mm tt.
    size_t first = i, last = i + 1;
    while (first > 0 && !tokens[first - 1].letter) --first;
    // No field stands before this one, so text that opens the picture stays and the text after the
    // field goes instead: tt h:mm without t is h:mm.
    if (first == 0) {
      first = i;
      while (last < tokens.size() && !tokens[last].letter) ++last;
    }
    tokens.erase(tokens.begin() + long(first), tokens.begin() + long(last));
    // The erase moved the next token to this index.
    i = first;
  }
}

}  // namespace

std::u16string format_date_picture(const locale_data& locale, std::u16string_view picture, const SYSTEMTIME& date) {
  std::vector<token> tokens = tokenize(picture, u"dMyg");
  // One d or dd anywhere in the picture switches every month name in it; ddd and dddd are names
  // and do not count.
  bool has_day_number = std::any_of(tokens.begin(), tokens.end(), [](const token& t) { return t.letter == u'd' && t.count <= 2; });
  // The weekday is worked out from the date, so wDayOfWeek is not read. The name tables start at
  // Monday: Sunday, 0, maps to 6 and Monday, 1, to 0.
  int weekday = day_of_week(days_from_date(date.wYear, date.wMonth, date.wDay));  // 0 Sunday
  size_t monday_first = size_t((weekday + 6) % 7);
  // wMonth must be 1 to 12, as it becomes a table index.
  size_t month = size_t(date.wMonth - 1);
  return join(tokens, [&](const token& t) -> std::u16string {
    switch (t.letter) {
      case u'd':
        if (t.count <= 2) return number(date.wDay, t.count);
        return t.count == 3 ? locale.abbreviated_day_names[monday_first] : locale.day_names[monday_first];
      case u'M':
        if (t.count <= 2) return number(date.wMonth, t.count);
        if (t.count == 3)
          return has_day_number ? locale.abbreviated_genitive_month_names[month] : locale.abbreviated_month_names[month];
        return has_day_number ? locale.genitive_month_names[month] : locale.month_names[month];
      case u'y':
        // 2005 gives 5 for y and 05 for yy; three or more letters give the whole year.
        if (t.count <= 2) return number(date.wYear % 100, t.count);
        return number(date.wYear, 1);
      default: return locale.era;
    }
  });
}

std::u16string format_time_picture(const locale_data& locale, std::u16string_view picture, const SYSTEMTIME& time,
                                   DWORD flags) {
  std::vector<token> tokens = tokenize(picture, u"hHmst");
  if (flags & TIME_NOMINUTESORSECONDS) drop_fields(tokens, u"ms");
  if (flags & TIME_NOSECONDS) drop_fields(tokens, u"s");
  if (flags & TIME_NOTIMEMARKER) drop_fields(tokens, u"t");
  const std::u16string& marker = time.wHour < 12 ? locale.am : locale.pm;
  return join(tokens, [&](const token& t) -> std::u16string {
    // Longer runs act like two letters: hhhh still pads to two digits.
    size_t width = std::min<size_t>(t.count, 2);
    switch (t.letter) {
      case u'h':
        // Hours 0 and 12 both show as 12, and 13 as 1. The flag changes just the h fields; the
        // marker stays unless TIME_NOTIMEMARKER drops it.
        if (!(flags & TIME_FORCE24HOURFORMAT)) return number(time.wHour % 12 == 0 ? 12 : time.wHour % 12, width);
        return number(time.wHour, width);
      case u'H': return number(time.wHour, width);
      case u'm': return number(time.wMinute, width);
      case u's': return number(time.wSecond, width);
      default: return t.count == 1 ? marker.substr(0, 1) : marker;
    }
  });
}

}  // namespace winapi
