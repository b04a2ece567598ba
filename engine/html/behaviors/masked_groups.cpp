// The masked edit's groups: what each kind accepts, typing, erasing, entering and leaving, bounds,
// spinning and values. A group's text is always its width long; the span shows it.
#include <cmath>
#include <cwctype>

#include "html/behaviors/masked_edit.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "tool/unicode/case_mapping.h"

namespace html::behavior {

namespace {

// Keeps a group's text at its fixed width and mirrors it into the span. Typing, erasing, spinning
// and assigning each build a new text and end in refresh(), which writes the span and asks for a
// repaint. enter() and typed digits pad with spaces, so trimmed() yields just what was typed;
// leave() then restores zeros or placeholders, corrects the bounds and marks the group valid or
// invalid.
bool is_group_space(char16_t c) { return std::iswspace(wint_t(c)) != 0; }

// Narrows the slice at both ends without copying, so the result lives no longer than the text it
// points into.
tool::wchars trim_if(tool::wchars s, char16_t also) {
  auto drop = [&](char16_t c) { return is_group_space(c) || c == also; };
  while (s.length && drop(s.first())) s.start++, s.length--;
  while (s.length && drop(s.last())) s.length--;
  return s;
}

tool::ustring decimal(int64_t n) {
  char16_t digits[24];
  size_t at = std::size(digits);
  bool negative = n < 0;
  // Negating in unsigned arithmetic also works for the lowest 64-bit integer, whose positive value
  // does not fit the signed type.
  uint64_t u = negative ? 0 - uint64_t(n) : uint64_t(n);
  // The digits are written from the back. The body runs at least once, so 0 gives "0".
  do digits[--at] = char16_t(u'0' + u % 10), u /= 10;
  while (u);
  if (negative) digits[--at] = u'-';
  return tool::ustring(digits + at, std::size(digits) - at);
}

tool::ustring padded(tool::wchars chars, size_t width, char16_t pad, bool at_front) {
  // Cut first, keeping the leading characters; otherwise the subtraction below would wrap for a
  // text longer than the width.
  chars = chars.head(width);
  tool::ustring fill = tool::ustring::construct_fill(pad, width - chars.length);
  return at_front ? fill + chars : tool::ustring(chars) + fill.to_slice();
}

}  // namespace

tool::wchars mask_group::trimmed() const { return trim_if(text.to_slice(), u' '); }

int64_t mask_group::digits_max() const {
  int64_t n = 1;
  // The cap keeps n at 10 to the power 18 or less, which fits in 64 bits.
  for (int32_t i = 0; i < width && i < max_number_width; ++i) n *= 10;
  return n - 1;
}

bool mask_group::parsed(int64_t& out) const { return parsed_digits(trimmed(), out); }

bool mask_group::accepts(char16_t c) const {
  // A filter narrows the kind's own test and does not replace it.
  if (filter.is_set() && !filter.allows(c)) return false;
  switch (kind) {
    case group_alpha: return std::iswalpha(wint_t(c)) != 0;
    case group_number:
    case group_number_zero: return std::iswdigit(wint_t(c)) != 0;
    // The space is accepted because type_char() uses it to step to the next item.
    case group_enum: return c == u' ' || std::iswalnum(wint_t(c)) != 0;
    default: return std::iswalnum(wint_t(c)) != 0;
  }
}

// At width 3, "7" becomes "007" in a zero-padded group, "  7" in a plain number group and "7  " in
// the others. A choice group also mirrors its text in the span's value attribute.
void mask_group::set_text(view* v, element* control, tool::wchars chars) {
  bool front = is_number();
  text = padded(chars, size_t(width), kind == group_number_zero ? u'0' : u' ', front);
  if (element* s = span.ptr(); s && kind == group_enum) s->set_attribute(attribute::id_value, tool::ustring(chars.head(size_t(width))), v);
  refresh(v, control);
}

bool mask_group::type_char(view* v, element* control, char16_t c) {
  tool::wchars t = trimmed();
  if (kind == group_text || kind == group_alpha) {
    // Typing into a full group starts it over: "ab" at width 2 followed by c gives "c ". The slice
    // t is reset as well, because the text it pointed into has been replaced.
    if (t.length >= size_t(width)) text = tool::ustring::construct_fill(u' ', size_t(width)), t = {};
    text.head()[t.length] = c;
    refresh(v, control);
    return true;
  }
  if (is_number()) {
    // A full number starts over too: "12" at width 2 followed by 3 gives "3".
    tool::ustring digits = t.length >= size_t(width) ? tool::ustring() : tool::ustring(t);
    digits += c;
    int64_t n = 0;
    // Bounds wait for the last digit, since a first 1 on the way to 15 would otherwise be raised
    // at once to a min of 10. With a max of 31, typing 4 and 5 gives 31.
    if (digits.length() == size_t(width) && parsed_digits(digits.to_slice(), n)) {
      if (max != unset && n > max) digits = decimal(n = max);
      if (min != unset && n < min) digits = decimal(min);
    }
    // Spaces are used even for a zero-padded group: "05" would count as full and the next digit
    // would start over, while " 5" still has room. leave() puts the zeros in.
    text = padded(digits.to_slice(), size_t(width), u' ', true);
    if (element* s = span.ptr()) s->clear_state(v, state::invalid);
    refresh(v, control);
    return true;
  }
  if (items.is_empty()) return false;
  size_t count = items.length();
  // With nothing chosen, counting from the last item makes item 0 the next one.
  size_t from = item_index < 0 ? count - 1 : size_t(item_index);
  if (c == u' ') {
    item_index = int32_t((from + 1) % count);
    set_text(v, control, items[size_t(item_index)].to_slice());
    return true;
  }
  char32_t wanted = tool::char_to_upper(c);
  // The search starts after the current item and tries that item last, so repeating a letter
  // cycles through its matches. Among Jan, Feb, Mar, Apr, May, an m typed at Mar goes to May, and
  // another returns to Mar.
  for (size_t n = 1; n <= count; ++n) {
    size_t i = (from + n) % count;
    if (!items[i].is_empty() && tool::char_to_upper(items[i][0]) == wanted) {
      item_index = int32_t(i);
      text = padded(items[i].to_slice(), size_t(width), u' ', false);
      refresh(v, control);
      return true;
    }
  }
  return false;
}

bool mask_group::parsed_digits(tool::wchars t, int64_t& out) {
  // The length limit is what keeps the sum below from overflowing. On failure out is not written.
  if (!t.length || t.length > size_t(max_number_width)) return false;
  int64_t n = 0;
  for (char16_t c : t) {
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + (c - u'0');
  }
  out = n;
  return true;
}

bool mask_group::erase_last(view* v, element* control) {
  tool::wchars t = trimmed();
  if (!t.length) return false;
  // Letters lose their last character in place. Numbers shift right instead: "123" becomes " 12",
  // or "012" when zero-padded. A choice is cleared whole.
  if (kind == group_text || kind == group_alpha) text.head()[size_t(t.end() - text.begin()) - 1] = u' ';
  else if (is_number())
    text = (kind == group_number_zero ? tool::ustring(u"0") : tool::ustring(u" ")) + text.to_slice().head(size_t(width) - 1);
  else text = tool::ustring::construct_fill(u' ', size_t(width));
  refresh(v, control);
  return true;
}

void mask_group::enter(view* v, element* control, char16_t placeholder) {
  // Placeholders are stripped along with spaces, so an unfilled group is entered empty and typing
  // begins at its first place.
  tool::wchars core = trim_if(text.to_slice(), placeholder);
  tool::ustring kept(core);
  if (element* s = span.ptr()) {
    if (kind == group_enum) s->set_attribute(attribute::id_value, kept, v);
    s->set_state(v, state::current);
  }
  text = padded(kept.to_slice(), size_t(width), u' ', is_number());
  refresh(v, control);
}

void mask_group::leave(view* v, element* control, char16_t placeholder) {
  // Copied because set_text() replaces the text that trimmed() points into.
  tool::ustring t(trimmed());
  if (t.is_empty()) t = tool::ustring::construct_fill(placeholder, size_t(width));
  set_text(v, control, t.to_slice());
  element* s = span.ptr();
  if (s) s->clear_state(v, state::current);
  // Runs before the completeness test, so a number beyond its max is judged after it has been
  // brought down.
  normalize(v, control);
  if (s) {
    if (is_complete()) s->clear_state(v, state::invalid);
    else s->set_state(v, state::invalid);
  }
  refresh(v, control);
}

void mask_group::normalize(view* v, element* control) {
  tool::wchars t = trimmed();
  if (!t.length) return;
  if (is_number()) {
    int64_t n = 0;
    // A text that is no number, such as a row of placeholders, is left for is_complete() to judge.
    if (!parsed(n)) return;
    if (n > effective_max()) set_text(v, control, decimal(effective_max()).to_slice());
    else if (n < effective_min()) set_text(v, control, decimal(effective_min()).to_slice());
    return;
  }
  if (kind != group_enum || items.is_empty()) return;
  for (const tool::ustring& item : items)
    if (item.to_slice() == t) return;
  // A text that matches no item falls back to the first one.
  item_index = 0;
  set_text(v, control, items[0].to_slice());
}

bool mask_group::is_complete() const {
  tool::wchars t = trimmed();
  // A min wider than the group could not be met, so it is ignored.
  if (kind == group_text || kind == group_alpha) return min == unset || min > width || int64_t(t.length) >= min;
  if (kind == group_enum) {
    for (const tool::ustring& item : items)
      if (item.to_slice() == text.to_slice()) return true;
    return false;
  }
  int64_t n = 0;
  if (!parsed(n)) return false;
  if (min == unset && max == unset) return true;
  int64_t low = effective_min(), high = effective_max();
  return low < high && n >= low && n <= high;
}

bool mask_group::spin(view* v, element* control, int direction) {
  if (is_number()) {
    int64_t n = 0, low = effective_min(), high = effective_max();
    // An empty or unreadable number spins as 0.
    if (!parsed(n)) n = 0;
    switch (direction) {
      // Wraps at the ends: for 1 to 12, up from 12 gives 1 and down from 1 gives 12. The tests are
      // >= and <=, so a number outside the bounds lands on one of them.
      case 1: n = n >= high ? low : n + 1; break;
      case -1: n = n <= low ? high : n - 1; break;
      case -2: n = low; break;
      default: n = high; break;
    }
    set_text(v, control, decimal(n).to_slice());
    return true;
  }
  if (kind != group_enum || items.is_empty()) return false;
  int64_t count = int64_t(items.length()), at = 0;
  tool::wchars t = trimmed();
  for (int64_t i = 0; i < count; ++i)
    if (items[size_t(i)].to_slice() == t) at = i;
  switch (direction) {
    case 1: at = (at + 1) % count; break;
    // Adding count first keeps the remainder from going negative at item 0.
    case -1: at = (at + count - 1) % count; break;
    case -2: at = 0; break;
    default: at = count - 1; break;
  }
  item_index = int32_t(at);
  set_text(v, control, items[size_t(at)].to_slice());
  return true;
}

bool mask_group::set_value(view* v, element* control, const tool::value& value) {
  if (!is_number()) {
    tool::ustring t = value.to_string();
    if (kind == group_enum) {
      // A text that is no item is still shown, with no item chosen; normalize() replaces it when
      // the group is left.
      item_index = -1;
      for (size_t i = 0; i < items.length(); ++i)
        if (items[i] == t) item_index = int32_t(i);
    }
    set_text(v, control, t.to_slice());
    return true;
  }
  if (value.is_undefined()) return set_text(v, control, {}), true;
  tool::value number = value;
  if (value.is_string()) tool::value::parse_literal(number, trim_if(value.get_chars(), u' '));
  if (number.type() != tool::value::t_int && number.type() != tool::value::t_int64 && number.type() != tool::value::t_float)
    return false;
  // Rounded before the range test: at width 2, 99.4 is stored as 99 and 99.5 is refused. The
  // negated test below also refuses NaN. The group's min and max are not applied here but when the
  // group is left.
  double d = std::round(number.get_double());
  // Only what the group's digits can show.
  if (!(d >= 0 && d <= double(digits_max()))) return false;
  set_text(v, control, decimal(int64_t(d)).to_slice());
  return true;
}

// Empty groups and unreadable numbers give undefined. Leading zeros drop out, so "007" gives 7.
tool::value mask_group::get_value() const {
  tool::wchars t = trimmed();
  if (!t.length) return {};
  if (!is_number()) return tool::value::make_string(t);
  int64_t n = 0;
  if (!parsed(n)) return {};
  return n > INT32_MAX ? tool::value::make_int64(n) : tool::value::make_int(int32_t(n));
}

void mask_group::refresh(view* v, element* control) {
  element* s = span.ptr();
  // The span may already have been removed from the content; the group's text is kept regardless.
  if (!s) return;
  // The span's own text node changes in place: replacing it would remeasure the span each time.
  node* only = s->children.length() == 1 ? s->children[0].ptr() : nullptr;
  if (only && only->is_text()) static_cast<html::text*>(only)->set_text(text.to_slice(), v);
  else s->set_text(text, v);
  if (v && control) v->request_update(control, 2);
}

}  // namespace html::behavior
