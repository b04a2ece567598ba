// The value entries that reach inside containers: counts, items by position, keys, walks and
// keyed stores of arrays, maps, function values, script objects, resources and assets.
#include <cstdlib>

#include "api/asset_property.h"
#include "api/value_entries.h"
#include "api/value_limits.h"
#include "tool/text/string_convert.h"
#include "tool/value/asset_members.h"
#include "tool/value/value_items.h"
#include "tool/value/value_objects.h"
#include "xdomjs/runtime/object_proxy.h"
#include "xdomjs/runtime/om_error.h"

namespace engine_api {

using tool::value;

namespace {

// A negative index counts as its absolute value; INT32_MIN has none in 32 bits.
bool position(int32_t index, size_t& n) {
  if (index == INT32_MIN) return false;
  // The sign is dropped, not counted from the end: -3 and 3 both name position 3.
  n = size_t(std::abs(index));
  return true;
}

// Both kinds keep their pairs behind get_function(), which is why the entries below call it on
// maps too.
bool is_pairs(const value& v) { return v.is_map() || v.is_function(); }

// A string key's text in the system's narrow code page, as asset members are named.
tool::string narrow_name(const value& key) {
  tool::string name;
  tool::wide_to_ansi(name, key.get_chars());
  return name;
}

int32_t accepted(bool taken) { return taken ? value_ok : value_wrong_kind; }

// Stores a copy of the item at position n of an array: inside it replaces, at or past the end
// the array grows by one, the item at the old end.
int32_t put_in_array(value& target, size_t n, const value& item) {
  // No gap is ever filled: with 3 items, a store at position 7 lands at position 3 and the length
  // becomes 4.
  tool::array<value>& items = target.get_array()->items;
  if (n < items.length()) {
    items[n] = item;
    return value_ok;
  }
  // Asked before the push, so an array that cannot grow is refused with its items unchanged.
  if (!room_for_one_more(target)) return value_wrong_kind;
  items.push(item);
  return value_ok;
}

}  // namespace

int32_t value_item_count(const trovex_value* v, int32_t* count) {
  if (!v || !count) return value_missing;
  const value& x = as_value(v);
  if (x.is_array()) {
    *count = int32_t(x.array_items().length);
  } else if (is_pairs(x)) {
    *count = int32_t(x.get_function()->items.size());
  } else if (qjs::object_proxy* object = x.get_object()) {
    // Asking a script object for its length can throw; the error is turned into a result here so
    // that it does not leave the entry and reach the host.
    try {
      *count = object->get_length();
    } catch (const qjs::om::error&) {
      return value_wrong_kind;
    }
  } else {
    return value_wrong_kind;
  }
  return value_ok;
}

int32_t value_item_at(const trovex_value* v, int32_t index, trovex_value* out) {
  if (!v || !out) return value_missing;
  const value& x = as_value(v);
  size_t n = 0;
  if (!position(index, n)) return value_wrong_kind;
  // The kind is checked before anything is stored, so a refused call leaves out as it was.
  if (!x.is_array() && !is_pairs(x) && !x.get_object()) return value_wrong_kind;
  store_value(out, tool::item_at(x, n));
  return value_ok;
}

int32_t value_put_item_at(trovex_value* v, int32_t index, const trovex_value* item) {
  if (!v || !item) return value_missing;
  value& x = as_value(v);
  // Copied first because item may be v itself or lie inside it, and the store below can move or
  // release that memory.
  const value copy = as_value(item);
  size_t n = 0;
  if (!position(index, n)) return value_wrong_kind;
  if (x.is_array()) return put_in_array(x, n, copy);
  if (is_pairs(x)) {
    tool::dictionary<value, value>& pairs = x.get_function()->items;
    // Same rule as for arrays: position 9 in a map of 2 pairs adds a single entry at the end.
    if (n < pairs.size())
      pairs.value_ref(n) = copy;
    else
      pairs.push_value(copy);
    return value_ok;
  }
  if (qjs::object_proxy* object = x.get_object()) return accepted(n <= UINT32_MAX && object->set_item_at(uint32_t(n), copy));
  // Any other kind is replaced by a new array just long enough: position 3 on a number gives 4
  // items, the first three undefined and the last the copy. The old value is lost only after the
  // array has been made, so a refusal leaves v intact.
  value made;
  if (!make_undefined_array(n + 1, made)) return value_wrong_kind;
  made.get_array()->items[n] = copy;
  x = std::move(made);
  return value_ok;
}

int32_t value_key_at(const trovex_value* v, int32_t index, trovex_value* key) {
  if (!v || !key) return value_missing;
  const value& x = as_value(v);
  size_t n = 0;
  // Only maps and function values have keys by position; script objects are refused here although
  // value_item_at reads them.
  if (!position(index, n) || !is_pairs(x)) return value_wrong_kind;
  const tool::dictionary<value, value>& pairs = x.get_function()->items;
  // A position past the end is no error: the key becomes the default value and the answer is
  // value_ok, so a host has to take the end from value_item_count.
  store_value(key, n < pairs.size() ? pairs.key_at(int64_t(n)) : value());
  return value_ok;
}

int32_t value_for_each_pair(const trovex_value* v, trovex_pair_callback callback, void* tag) {
  if (!v || !callback) return value_missing;
  const value& x = as_value(v);
  if (!x.is_array() && !is_pairs(x) && !x.get_object()) return value_wrong_kind;
  // Arrays pass their items without keys.
  bool keyed = !x.is_array();
  bool walked = tool::for_each(x, [&](const value& key, const value& item) {
    // The callback's key pointer is never null; for an array it points at the array's default
    // item.
    const value& passed = keyed ? key : tool::array<value>::default_item();
    return callback(tag, reinterpret_cast<const trovex_value*>(&passed), reinterpret_cast<const trovex_value*>(&item)) != 0;
  });
  return walked ? value_ok : value_wrong_kind;
}

int32_t value_put_key(trovex_value* v, const trovex_value* key, const trovex_value* item) {
  if (!v || !key) return value_missing;
  value& x = as_value(v);
  // Key and item are copied before v changes, since either may be v's own record. With v and key
  // both the string "a", v becomes a map whose one key is "a"; read afterwards, the key would
  // already be gone.
  const value k = as_value(key);
  // A null item stores the default value under the key; it does not ask for the key's removal.
  const value copy = item ? as_value(item) : value();
  switch (x.type()) {
    case value::t_function:
      if (!k.is_string()) return value_wrong_kind;
      [[fallthrough]];
    case value::t_map: x.get_function()->items.set(k, copy); return value_ok;
    case value::t_object: return accepted(x.get_object()->set_item(k, copy));
    // No engine resource keeps members that native code may set.
    case value::t_resource: return value_wrong_kind;
    case value::t_asset:
      if (!k.is_string()) return value_wrong_kind;
      // A record of asset kind may hold a null pointer, as value_make_int64 makes from 0; the
      // store is then dropped and still answers value_ok.
      if (!x.get_asset()) return value_ok;
      return accepted(trovex::om::set_asset_property(x.get_asset(), narrow_name(k).c_str(), copy));
    // Arrays land here too: storing by key discards their items and leaves a map with this one
    // pair.
    default: x = value::make_map(); x.get_function()->items.set(k, copy); return value_ok;
  }
}

// Reading never converts v as value_put_key does: kinds without keys, arrays among them, are
// refused and out stays untouched.
int32_t value_lookup_key(const trovex_value* v, const trovex_value* key, trovex_value* out) {
  if (!v || !key || !out) return value_missing;
  const value& x = as_value(v);
  const value& k = as_value(key);
  switch (x.type()) {
    case value::t_function:
      if (!k.is_string()) return value_wrong_kind;
      [[fallthrough]];
    case value::t_map: store_value(out, x.get_function()->items.get(k)); return value_ok;
    case value::t_object: store_value(out, x.get_object()->get_item(k)); return value_ok;
    // A resource answers with the default value and value_ok, while value_put_key refuses it.
    case value::t_resource: store_value(out, value()); return value_ok;
    case value::t_asset:
      if (!k.is_string()) return value_wrong_kind;
      store_value(out, x.get_asset() ? tool::asset_member(x.get_asset(), narrow_name(k).c_str()) : value());
      return value_ok;
    default: return value_wrong_kind;
  }
}

}  // namespace engine_api
