// Attribute lookups are linear scans in insertion order: elements carry few attributes, and the
// first item of a name wins.
#include "html/dom/attribute_list.h"

#include "html/css/length.h"
#include "html/dom/kept_matching.h"
#include "html/markup/attribute_names.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"

namespace html {
namespace {

// Ids 0xFFFFFFFE and 0xFFFFFFFF fold to 0 first, so the unnamed items that resize() makes leave
// through the built-in test and are never counted in at_count.
bool is_at_name(uint32_t name) {
  // None of the built-in names begins with "@": only names added later are read.
  if (normal_name_id(name) < attribute::builtin_count) return false;
  tool::string text = attribute_name_of(name);
  return !text.is_empty() && text.c_str()[0] == '@';
}

// An id or a class: what the style walk's chain of ancestors reads of an element.
bool is_ancestry_name(uint32_t name) {
  name = normal_name_id(name);
  return name == attribute::id_id || name == attribute::id_class;
}

// Lets assign() and clear(), which replace the whole list, skip the ancestry note when no id or
// class is involved.
bool has_ancestry_name(const tool::array<attribute_item>& items) {
  for (const attribute_item& a : items)
    if (is_ancestry_name(a.name)) return true;
  return false;
}

}  // namespace

// more_ and not an empty rest_ marks the end, because an empty rest can still be a name to hand
// out: "a  b" gives "a", "", "b", and "a " gives "a", "".
bool class_name_reader::next(tool::wchars& name) {
  if (!more_) return false;
  int64_t space = rest_.index_of(u' ');
  if (space < 0) {
    name = rest_;
    more_ = false;
  } else {
    name = rest_.head(size_t(space));
    rest_ = rest_.sub(size_t(space) + 1);
  }
  return true;
}

// Both sides are normalised, so asking for id 0 also finds an item stored as 0xFFFFFFFF. The
// pointer leads into items and holds only until the list next changes.
const attribute_item* attribute_list::find(uint32_t name) const {
  name = normal_name_id(name);
  for (const attribute_item& item : items)
    if (normal_name_id(item.name) == name) return &item;
  return nullptr;
}

tool::ustring attribute_list::get(uint32_t name, const char16_t* default_text) const {
  if (const attribute_item* item = find(name)) return item->value;
  return default_text ? tool::ustring(default_text) : tool::ustring();
}

// When the attribute is absent, out keeps whatever the caller had in it.
bool attribute_list::try_get(uint32_t name, tool::ustring& out) const {
  const attribute_item* item = find(name);
  if (item) out = item->value;
  return item != nullptr;
}

bool is_true_text(tool::wchars text) {
  return !(text == tool::wchars(u"false") || text == tool::wchars(u"no") || text == tool::wchars(u"off"));
}

bool attribute_list::get_bool(uint32_t name, bool default_value) const {
  const attribute_item* item = find(name);
  return item ? is_true_text(item->value.to_slice()) : default_value;
}

uint8_t attribute_list::get_bool3(uint32_t name) const {
  const attribute_item* item = find(name);
  return item ? uint8_t(is_true_text(item->value.to_slice())) : 255;
}

class_name_range attribute_list::class_names() const {
  const attribute_item* item = find(attribute::id_class);
  return class_name_range(item ? item->value.to_slice() : tool::wchars());
}

tool::string attribute_list::get_url(tool::chars base, uint32_t name) const {
  const attribute_item* item = find(name);
  if (!item || item->value.is_empty()) return {};
  if (item->value[0] == u'#') return tool::to_utf8_bom(item->value, false);
  return tool::url::combine_slice_w(base, item->value);
}

bool attribute_list::set(uint32_t name, tool::ustring&& value) {
  attribute_item* item = const_cast<attribute_item*>(find(name));
  // Selectors read attributes: a restyle that kept what elements matched must match again.
  note_matching_inputs_changed();
  // An equal value leaves before the ancestry note, so rewriting the same class does not disturb
  // what was kept about ancestors; the matching note above has been made by then.
  if (item && item->value == value) return false;
  if (is_ancestry_name(name)) note_ancestry_changed();
  if (item) {
    item->value = std::move(value);
  } else {
    items.push(attribute_item{name, std::move(value)});
    // Only an append can change the count: replacing a value keeps the item's name.
    if (is_at_name(name)) ++at_count;
  }
  return true;
}

// Takes out the first item of the name only; a later duplicate, if there is one, then becomes what
// find() answers.
bool attribute_list::remove(uint32_t name) {
  name = normal_name_id(name);
  note_matching_inputs_changed();
  for (size_t i = 0; i < items.length(); ++i) {
    if (normal_name_id(items[i].name) != name) continue;
    if (is_ancestry_name(name)) note_ancestry_changed();
    items.remove(i);
    // Tests the local name, since after the removal items[i] is the following item or past the
    // end.
    if (is_at_name(name)) --at_count;
    return true;
  }
  return false;
}

length attribute_list::get_length(uint32_t name, const length& default_length, int number_mode) const {
  const attribute_item* item = find(name);
  if (!item) return default_length;
  length parsed;
  parsed.parse(item->value.to_slice(), number_mode);
  return parsed.is_undefined() ? default_length : parsed;
}

attribute_item& attribute_list::item_at_mut(size_t position) {
  // One per thread: each UI thread may write the item it was handed.
  static thread_local attribute_item empty_item{0xFFFFFFFFu, {}};
  // The caller may write any name or value through the reference, which cannot be seen from here,
  // so both notes are made up front.
  note_matching_inputs_changed();
  note_ancestry_changed();
  if (position < items.length()) return items[position];
  // Wipes what an earlier out-of-range caller wrote into the shared item. A reference still held
  // from such a call sees the reset too.
  empty_item = attribute_item{0xFFFFFFFFu, {}};
  return empty_item;
}

void attribute_list::resize(size_t count) {
  note_matching_inputs_changed();
  note_ancestry_changed();
  // Must run before the cut, while the dropped names can still be read: going from 5 items to 3
  // looks at items 3 and 4. When the list grows, this loop does nothing and the one below names
  // the new items.
  for (size_t i = count; i < items.length(); ++i)
    if (is_at_name(items[i].name)) --at_count;
  size_t before = items.length();
  items.resize(count);
  for (size_t i = before; i < count; ++i) items[i].name = 0xFFFFFFFFu;
}

void attribute_list::assign(const attribute_list& o) {
  if (this == &o) return;
  note_matching_inputs_changed();
  if (has_ancestry_name(items) || has_ancestry_name(o.items)) note_ancestry_changed();
  items = o.items;
  at_count = o.at_count;
}

void attribute_list::merge(const attribute_list& o) {
  if (this == &o) return;
  // Backward, so that with duplicates in o the first one is set last and wins, as it does in
  // find(): a=1, a=2 sets 2, then 1. Absent names are therefore appended in reverse order.
  for (size_t i = o.items.length(); i-- > 0;) set(o.items[i].name, o.items[i].value);
}

// Order counts here: the same attributes inserted in another order differ.
bool attribute_list::differs(const attribute_list& o) const {
  if (items.length() != o.items.length()) return true;
  for (size_t i = 0; i < items.length(); ++i) {
    const attribute_item& a = items[i];
    const attribute_item& b = o.items[i];
    if (normal_name_id(a.name) != normal_name_id(b.name) || !(a.value == b.value)) return true;
  }
  return false;
}

// Order does not matter, and an empty wanted list is contained in any list.
bool attribute_list::contains_all(const attribute_list& wanted) const {
  for (const attribute_item& w : wanted.items) {
    const attribute_item* have = find(w.name);
    if (!have || (!w.value.is_empty() && !(have->value == w.value))) return false;
  }
  return true;
}

void attribute_list::clear() {
  note_matching_inputs_changed();
  // Asked before the items go, as the names are gone afterwards.
  if (has_ancestry_name(items)) note_ancestry_changed();
  items.clear();
  at_count = 0;
}

}  // namespace html
