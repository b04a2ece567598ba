// Adding to an aspect list copies its items first when another style record still shares them,
// so a change never reaches a record it was not made on.
#include "html/style/handler_list.h"

#include "tool/containers/hash.h"

namespace html {

namespace {

// With the sizes equal, looking up the keys of one side in the other is enough: keys are unique,
// so no entry of b can go unmatched. A missing key gives a negative index and ends the comparison
// before value_at is called.
bool handler_params_equal(const handler_list_v::params_t& a, const handler_list_v::params_t& b) {
  if (a.size() != b.size()) return false;
  for (const auto& it : a.items()) {
    int64_t i = b.get_index(it.key);
    if (i < 0 || !b.value_at(i).equals(it.val)) return false;
  }
  return true;
}

// Names and URLs are kept as UTF-8 but values hold wide text, so the string is converted first;
// units then tags the result as a symbol or a URL.
tool::value handler_text_value(const tool::string& s, uint32_t units) {
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(s.c_str()), s.length()));
  return tool::value::make_string(wide.to_slice(), units);
}

uint32_t handler_params_hash(const handler_list_v::params_t& p) {
  uint32_t h = tool::hash_uint32(uint32_t(p.size()));
  for (const auto& it : p.items()) h = tool::hash_combine(h, tool::hash_combine(it.key.hash(), it.val.hash()));
  return h;
}

}  // namespace

bool handler_list_v::item::equals(const item& o) const {
  return name == o.name && url == o.url && handler_params_equal(params, o.params);
}

uint32_t handler_list_v::item::hash() const {
  return tool::hash_combine(tool::hash_combine(tool::hash_of(name), tool::hash_of(url)), handler_params_hash(params));
}

// Callers must have decided to change the list before calling this, because it may allocate. The
// copy is shallow: the new list holds handles to the same item objects, so an entry must be
// replaced by a new item and not edited in place.
handler_list_v::items& handler_list_v::own_items() {
  if (!shared) shared = new items();
  else if (shared->get_ref_count() > 1) shared = new items(*shared);
  owned = 1;
  return *shared;
}

void handler_list_v::add(item* it) {
  // Takes hold of the item at once, so one that ends up unused is released on the early returns.
  tool::handle<item> keep(it);
  size_t n = size();
  for (size_t i = 0; i < n; ++i) {
    const item& old = *shared->list[i];
    if (old.name != it->name) continue;
    // Returning before own_items() leaves a shared list shared when nothing changes.
    if (handler_params_equal(old.params, it->params)) return;
    // Replaces at the same index, so the entry keeps its place in the order that equals() and
    // to_value() follow.
    own_items().list[i] = new item(it->name, it->url, it->params);
    return;
  }
  own_items().list.push(keep);
}

void handler_list_v::add_handler(const tool::string& name, const tool::string& url, params_t params) {
  add(new item(name, url, static_cast<params_t&&>(params)));
}

// Parameters are left out of the result; an entry yields just its name and URL.
tool::value handler_list_v::to_value() const {
  if (is_empty()) return tool::value();
  tool::array<tool::value> entries;
  for (const auto& it : shared->list) {
    tool::value pair[2] = {handler_text_value(it->name, tool::value::string_symbol),
                           handler_text_value(it->url, tool::value::string_url)};
    entries.push(tool::value::make_array_of(tool::slice<tool::value>(pair, 2)));
  }
  return tool::value::make_array_of(entries.to_slice());
}

// Entries are compared position by position, so the same handlers in another order are not equal.
// A list never allocated equals an allocated empty one: both sizes are 0 and the loop, which
// dereferences shared, does not run.
bool handler_list_v::equals(const handler_list_v& o) const {
  if (size() != o.size()) return false;
  for (size_t i = 0; i < size(); ++i)
    if (!shared->list[i]->equals(*o.shared->list[i])) return false;
  return true;
}

uint32_t handler_list_v::hash() const {
  // Same seed for a null and an empty list, which equals() treats as equal.
  if (is_empty()) return 157;
  uint32_t h = tool::hash_combine(157, tool::hash_uint32(uint32_t(size())));
  for (const auto& it : shared->list) h = tool::hash_combine(h, it->hash());
  return h;
}

}  // namespace html
