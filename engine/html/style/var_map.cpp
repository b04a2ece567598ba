// Setting, finding, merging and comparing CSS variables by interned name id; every change
// drops the cached hash.
#include "html/style/var_map.h"

#include "tool/containers/hash.h"

namespace html {

const tool::value* var_map::find(uint32_t id) const {
  // Both marker ids look up the entry of id 0, the same folding that set applies when it stores.
  id = normal_id(id);
  for (const id_value& item : items_)
    if (item.id == id) return &item.value;
  return nullptr;
}

bool var_map::get(uint32_t id, tool::value& out) const {
  const tool::value* v = find(id);
  if (!v) return false;
  out = *v;
  return true;
}

bool var_map::set(uint32_t id, const tool::value& v) {
  id = normal_id(id);
  for (id_value& item : items_) {
    if (item.id != id) continue;
    // An equal value keeps the cached hash, which still describes the map.
    if (item.value == v) return false;
    item.value = v;
    hash_ = 0;
    return true;
  }
  items_.push(id_value{id, v});
  hash_ = 0;
  return true;
}

void var_map::merge(const var_map& source) {
  // Walking backwards makes new ids arrive in reverse: merging a, b into an empty map leaves b, a,
  // and both hash and equals depend on that order.
  for (size_t i = source.items_.length(); i-- > 0;) {
    const id_value& item = source.items_[i];
    id_value* mine = nullptr;
    for (id_value& own : items_)
      if (own.id == item.id) mine = &own;
    if (mine) mine->value = item.value;
    else items_.push(item);
  }
  hash_ = 0;
}

void var_map::resize(size_t n) {
  items_.resize(n);
  hash_ = 0;
}

uint32_t var_map::hash() const {
  // Zero means not computed yet, so a hash that happens to come out as 0 is worked out again on
  // each call.
  if (hash_) return hash_;
  uint32_t h = tool::hash_uint32(uint32_t(items_.length()));
  for (const id_value& item : items_) h = tool::hash_combine(tool::hash_combine(h, item.id), item.value.hash());
  return hash_ = h;
}

bool var_map::equals(const var_map& o) const {
  // Differing hashes settle it only when both are cached; nothing is hashed here just to compare.
  if (hash_ && o.hash_ && hash_ != o.hash_) return false;
  if (items_.length() != o.items_.length()) return false;
  for (size_t i = 0; i < items_.length(); ++i)
    if (items_[i].id != o.items_[i].id || !items_[i].value.equals(o.items_[i].value)) return false;
  return true;
}

}  // namespace html
