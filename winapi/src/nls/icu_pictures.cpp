// ICU pattern letters map onto the Windows picture letters: y -> yyyy (Windows shows full
// years), M/L -> M..MMMM, d -> d/dd, E -> ddd/dddd, h/K -> h, H/k -> H, m, s, a -> tt,
// G -> gg; fields Windows pictures lack (zones, fractions, week numbers) are left out.
// Literal text is quoted when it holds a Windows picture letter.
#include "nls/icu_pictures.h"

#include <algorithm>
#include <array>

#include "nls/number_layouts.h"

namespace winapi {
namespace {

bool is_ascii_letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

void append_literal(std::u16string& out, std::u16string_view text) {
  if (text.empty()) return;
  bool needs_quotes = text.find_first_of(u"dMyghHmst'") != std::u16string_view::npos;
  if (needs_quotes) out += u'\'';
  for (char16_t c : text) {
    if (c == u'\'') out += u"''";
    else out += c == 0x202F ? u' ' : c;  // the narrow no-break space of newer data is a plain space in pictures
  }
  if (needs_quotes) out += u'\'';
}

std::u16string field(char16_t letter, size_t count) {
  switch (letter) {
    case u'y': case u'u': case u'Y': return u"yyyy";
    case u'M': case u'L': return std::u16string(count >= 5 ? 3 : count, u'M');
    case u'd': return std::u16string(std::min<size_t>(count, 2), u'd');
    case u'E': case u'c': case u'e': return count >= 4 ? u"dddd" : u"ddd";
    case u'h': case u'K': return std::u16string(std::min<size_t>(count, 2), u'h');
    case u'H': case u'k': return std::u16string(std::min<size_t>(count, 2), u'H');
    case u'm': case u's': return std::u16string(std::min<size_t>(count, 2), letter);
    case u'a': case u'b': case u'B': return u"tt";
    case u'G': return u"gg";
    default: return u"";
  }
}

// Visits the field runs of a Windows picture (outside quotes) as (letter, start, length).
template <class Visit>
void for_each_field(std::u16string_view picture, Visit visit) {
  bool quoted = false;
  for (size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < picture.size() && picture[end] == c) ++end;
    if (!quoted && is_ascii_letter(c) && !visit(c, i, end - i)) return;
    i = quoted ? i + 1 : end;
  }
}

// Text between the end of the first field of one of `letters` and the next field.
std::u16string separator_after(std::u16string_view picture, std::u16string_view letters) {
  std::u16string separator;
  for_each_field(picture, [&](char16_t c, size_t start, size_t length) {
    if (letters.find(c) == std::u16string_view::npos || (c == u'd' && length > 2)) return true;
    size_t end = start + length;
    while (end < picture.size() && !is_ascii_letter(picture[end])) {
      if (picture[end] != u'\'') separator += picture[end];
      ++end;
    }
    return false;
  });
  return separator;
}

// The layout of a number pattern: the number as N, the currency sign as $, spaces as ' '.
std::u16string layout_of(std::u16string_view pattern) {
  std::u16string layout;
  for (char16_t c : pattern) {
    if (c == 0x200E || c == 0x200F || c == 0x061C) continue;  // direction marks
    if (std::u16string_view(u"#0123456789,.@").find(c) != std::u16string_view::npos) {
      if (layout.empty() || layout.back() != u'N') layout += u'N';
    } else if (c == 0x00A4) {
      if (layout.empty() || layout.back() != u'$') layout += u'$';
    } else {
      layout += c == 0x00A0 || c == 0x202F ? u' ' : c;
    }
  }
  return layout;
}

template <size_t n>
UINT code_of(std::u16string_view pattern, const std::array<std::u16string_view, n>& layouts, UINT fallback) {
  std::u16string layout = layout_of(pattern);
  auto found = std::find(layouts.begin(), layouts.end(), layout);
  return found == layouts.end() ? fallback : UINT(found - layouts.begin());
}

}  // namespace

std::u16string windows_picture(std::u16string_view pattern) {
  std::u16string out, literal;
  for (size_t i = 0; i < pattern.size();) {
    char16_t c = pattern[i];
    if (c == u'\'') {
      size_t close = pattern.find(u'\'', i + 1);
      if (close == i + 1) {
        literal += u'\'';
        i += 2;
        continue;
      }
      if (close == std::u16string_view::npos) close = pattern.size();
      literal += pattern.substr(i + 1, close - i - 1);
      i = close + 1;
      continue;
    }
    if (!is_ascii_letter(c)) {
      literal += c;
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < pattern.size() && pattern[end] == c) ++end;
    append_literal(out, literal);
    literal.clear();
    out += field(c, end - i);
    i = end;
  }
  append_literal(out, literal);
  return out;
}

UINT date_order_of(std::u16string_view picture) {
  size_t day = std::u16string_view::npos, month = day, year = day;
  for_each_field(picture, [&](char16_t c, size_t start, size_t length) {
    if (c == u'd' && length <= 2 && day == std::u16string_view::npos) day = start;
    if (c == u'M' && month == std::u16string_view::npos) month = start;
    if (c == u'y' && year == std::u16string_view::npos) year = start;
    return true;
  });
  if (year < month && year < day) return 2;
  return month < day ? 0 : 1;
}

std::u16string date_separator_of(std::u16string_view picture) { return separator_after(picture, u"dMy"); }

std::u16string time_separator_of(std::u16string_view picture) { return separator_after(picture, u"hH"); }

UINT negative_number_code(std::u16string_view pattern, UINT fallback) {
  return code_of(pattern, negative_number_layouts, fallback);
}

UINT positive_currency_code(std::u16string_view pattern, UINT fallback) {
  return code_of(pattern, positive_currency_layouts, fallback);
}

UINT negative_currency_code(std::u16string_view pattern, UINT fallback) {
  return code_of(pattern, negative_currency_layouts, fallback);
}

std::u16string grouping_text(int primary, int secondary) {
  if (primary <= 0) return u"0";
  std::u16string text = std::u16string(1, char16_t(u'0' + std::min(primary, 9))) + u";";
  if (secondary > 0 && secondary != primary) text += std::u16string(1, char16_t(u'0' + std::min(secondary, 9))) + u";";
  return text + u"0";
}

}  // namespace winapi
