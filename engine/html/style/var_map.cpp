// Setting and finding CSS variables by interned name id.
#include "html/style/var_map.h"

namespace html {

const tool::value* var_map::find(uint32_t id) const {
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
    if (item.value == v) return false;
    item.value = v;
    return true;
  }
  items_.push(id_value{id, v});
  return true;
}

}  // namespace html
