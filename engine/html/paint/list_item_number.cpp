// An item's number in its list. The walk back over earlier items stops at the first item whose
// number this paint already found, so painting a long list in order costs one step per item.
#include <algorithm>

#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/paint/list_marker.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/text/ascii.h"

namespace html {

namespace {

// A whole number attribute, saturated to 64 bits; false when absent or not a number.
bool list_number_attribute(const element* e, uint32_t name, int64_t& out) {
  const attribute_item* item = e->attributes.find(name);
  if (!item) return false;
  tool::wchars text = item->value.to_slice();
  size_t i = 0;
  while (i < text.length && tool::ascii::is_space(text[i])) ++i;
  bool negative = i < text.length && text[i] == u'-';
  if (i < text.length && (text[i] == u'-' || text[i] == u'+')) ++i;
  if (i >= text.length || !tool::ascii::is_digit(text[i])) return false;
  int64_t n = 0;
  for (; i < text.length && tool::ascii::is_digit(text[i]); ++i)
    n = n > (INT64_MAX - 9) / 10 ? INT64_MAX : n * 10 + (text[i] - u'0');
  out = negative ? -n : n;
  return true;
}

bool same_list_run(view* v, const element* item, int32_t type) {
  const style* s = const_cast<element*>(item)->get_style(v);
  return s->display == style::display_list_item && int_or_zero(s->list_style_type) == type;
}

int32_t list_number_clamped(int64_t n) { return int32_t(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }

// Saturating, so that "start" and "value" anywhere in the 64-bit range never wrap.
int64_t list_number_sum(int64_t a, int64_t b) {
  if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
  if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
  return a + b;
}

}  // namespace

int32_t element::list_item_number(view* v) {
  int32_t type = int_or_zero(get_style(v)->list_style_type);
  uint32_t stamp = v ? v->list_numbering_stamp : 0;
  int64_t counted = 0;
  int64_t number = 0;
  bool found = false;
  for (element* item = this; item; item = item->get_previous_element_sibling()) {
    if (item != this && !same_list_run(v, item, type)) break;
    int64_t value = 0;
    // A "value" adds to the list's start, as the DOM's numbering does.
    if (list_number_attribute(item, attribute::id_value, value) && value != 0) {
      counted = list_number_sum(counted, value);
      break;
    }
    list_marker* known = item != this && stamp ? list_marker_of(item) : nullptr;
    if (known && known->stamp == stamp && known->counted_type == type) {
      number = list_number_sum(known->counted_number, counted);
      found = true;
      break;
    }
    ++counted;
  }
  if (!found) {
    int64_t start = 1;
    if (element* list = parent()) list_number_attribute(list, attribute::id_start, start);
    number = list_number_sum(list_number_sum(start, -1), counted);
  }
  int32_t result = list_number_clamped(number);
  if (list_marker* mine = stamp ? list_marker_of(this) : nullptr) {
    mine->stamp = stamp;
    mine->counted_type = type;
    mine->counted_number = result;
  }
  return result;
}

}  // namespace html
