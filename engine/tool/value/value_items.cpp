// Walks and reads over the items of values. A walk holds its own reference to the container
// and re-reads its length at each step, so a callback that lets go of the value or shortens
// the container does not send the walk past its end.
#include "tool/value/value_items.h"

#include "tool/value/value.h"
#include "tool/value/value_objects.h"
#include "xdomjs/runtime/object_proxy.h"

namespace tool {

namespace {

void walk_array(const value& held, item_callback& callback) {
  for (size_t i = 0; i < held.array_items().length; ++i)
    if (!callback.on_item(value::make_int(int32_t(i)), held.array_items()[i])) return;
}

void walk_pairs(const value& held, item_callback& callback) {
  const dictionary<value, value>& items = held.get_function()->items;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& pair = items.item_at(int64_t(i));
    if (!callback.on_item(pair.key, pair.val)) return;
  }
}

}  // namespace

bool for_each(const value& v, item_callback& callback) {
  switch (v.type()) {
    case value::t_array: walk_array(value(v), callback); return true;
    case value::t_map:
    case value::t_function: walk_pairs(value(v), callback); return true;
    case value::t_object: {
      qjs::object_proxy* object = v.get_object();
      return object && object->for_each(callback);
    }
    default: return false;
  }
}

const value& at_value(slice<value> items, size_t index) {
  return index < items.length ? items[index] : array<value>::default_item();
}

const value& get_argument(const function_value& f, const value& key) { return f.items.get(key); }

value item_at(const value& v, size_t n) {
  switch (v.type()) {
    case value::t_array: return at_value(v.array_items(), n);
    case value::t_map:
    case value::t_function: {
      const dictionary<value, value>& items = v.get_function()->items;
      return n < items.size() ? items.item_at(int64_t(n)).val : value();
    }
    case value::t_object: {
      qjs::object_proxy* object = v.get_object();
      return object && n <= size_t(UINT32_MAX) ? object->get_item_at(uint32_t(n)) : value();
    }
    default: return value();
  }
}

void set_item(value& v, const value& key, const value& item) {
  if (v.is_undefined()) v = value::make_map(new function_value);
  if (v.is_map() || v.is_function())
    v.get_function()->items.set(key, item);
  else if (qjs::object_proxy* object = v.get_object())
    object->set_item(key, item);
}

value make_map_from_pairs(slice<named_item> pairs) {
  value map = value::make_map(new function_value);
  for (const named_item& p : pairs) set_item(map, value::make_symbol_cstr(string(p.name).c_str()), p.item);
  return map;
}

}  // namespace tool
