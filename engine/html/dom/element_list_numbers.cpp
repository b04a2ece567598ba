// The ordinal a list item's marker shows: the parent's "start" plus the items back to the
// first one with a "value". Ordinals found are kept on the items' marker records and the last
// item numbered is remembered, so that numbering a list in order costs one step per item; a
// change of attributes or styles forgets them all at once by moving the numbering epoch on.
#include <limits>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/paint/list_marker.h"
#include "html/style/style.h"
#include "tool/text/ascii.h"
#include "tool/weak.h"

namespace html {

namespace {

// "start" and "value" as base-10 integers after any leading white space; false when the text
// is not one.
bool list_numbers_read_int(const tool::ustring& text, int64_t& out) {
  tool::wchars s = text.to_slice();
  size_t i = 0;
  while (i < s.length && tool::ascii::is_space(s[i])) ++i;
  bool negative = false;
  if (i < s.length && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  if (i == s.length) return false;
  int64_t n = 0;
  for (; i < s.length; ++i) {
    if (!tool::ascii::is_digit(s[i])) return false;
    // Beyond 32 bits the sum saturates anyway.
    if (n < (int64_t(1) << 40)) n = n * 10 + (s[i] - u'0');
  }
  out = negative ? -n : n;
  return true;
}

int32_t list_numbers_clamp(int64_t n) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return int32_t(n < lo ? lo : n > hi ? hi : n);
}

int32_t list_numbers_list_type(const style& s) { return int_is_set(s.list_style_type) ? s.list_style_type : 0; }

bool list_numbers_is_item(element* e, int32_t type) {
  const style& s = *e->get_style(nullptr);
  return s.display == style::display_list_item && list_numbers_list_type(s) == type;
}

// The last item numbered, so that numbering a list in order costs one step per item. Valid
// while the numbering epoch stands and the item keeps its place.
struct list_number_cache {
  tool::weak_handle<element> item;
  int32_t index = -1;
  int32_t type = 0;
  int64_t number = 0;
  uint64_t epoch = 0;
};
list_number_cache& list_numbers_cache() {
  thread_local list_number_cache cache;
  return cache;
}
uint64_t& list_numbers_epoch() {
  thread_local uint64_t epoch = 1;
  return epoch;
}

// The item's kept ordinal when it still holds for the epoch, type and place.
const list_marker* list_numbers_counted(element* e, int32_t type, uint64_t epoch) {
  if (!e->has_layout_data() || !e->layout->list_marker_record) return nullptr;
  const auto* r = static_cast<const list_marker*>(e->layout->list_marker_record.ptr());
  return r->counted_epoch == epoch && r->counted_type == type && r->counted_index == e->element_index_value ? r : nullptr;
}

}  // namespace

void forget_list_numbers() { ++list_numbers_epoch(); }

int32_t element::list_item_number() {
  element* p = parent();
  if (!p) return 0;
  int64_t base = 0;
  tool::ustring text;
  if (!p->attributes.try_get(attribute::id_start, text) || !list_numbers_read_int(text, base)) base = 1;
  base -= 1;
  int32_t type = list_numbers_list_type(*get_style(nullptr));
  list_number_cache& cache = list_numbers_cache();
  p->renumber_children();
  const uint64_t epoch = list_numbers_epoch();
  int64_t n = 0;
  // Items counted by one from here back; their ordinals are kept once the sum is known.
  int64_t stepped = 0;
  element* e = this;
  while (e && list_numbers_is_item(e, type)) {
    if (const list_marker* known = list_numbers_counted(e, type, epoch)) {
      n += known->counted;
      break;
    }
    int64_t value = 0;
    if (e->attributes.try_get(attribute::id_value, text) && list_numbers_read_int(text, value) && value != 0) {
      n += base + value;
      break;
    }
    n += 1;
    ++stepped;
    element* prev = e->get_previous_element_sibling();
    if (prev && prev == cache.item.ptr() && cache.epoch == epoch && cache.type == type &&
        cache.index == prev->element_index_value && list_numbers_is_item(prev, type)) {
      n += cache.number;
      break;
    }
    e = prev;
    if (!e) n += base;
  }
  if (e && !list_numbers_is_item(e, type)) n += base;
  cache = {tool::weak_handle<element>(this), element_index_value, type, n, epoch};
  // Later numbering, of this item or of those after it, stops at the first kept ordinal.
  e = this;
  for (int64_t i = 0; i < stepped && e; ++i, e = e->get_previous_element_sibling())
    if (list_marker* record = list_marker_of(e)) {
      record->counted = n - i;
      record->counted_epoch = epoch;
      record->counted_type = type;
      record->counted_index = e->element_index_value;
    }
  return list_numbers_clamp(n);
}

}  // namespace html
