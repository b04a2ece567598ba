// Equality and hashing of values. Strict equality compares types, then payloads, and looks
// inside strings, arrays, maps, functions and script objects; loose equality first compares
// the display texts when exactly one side is a string.
#include <bit>

#include "tool/containers/hash.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"
#include "xdomjs/object_proxy.h"

namespace tool {

namespace {

bool items_equal(slice<value> a, slice<value> b) {
  if (a.length != b.length) return false;
  for (size_t i = 0; i < a.length; ++i)
    if (!a[i].equals(b[i])) return false;
  return true;
}

// Positional items must match position by position; named items by key in any order.
bool dictionaries_equal(const dictionary<value, value>& a, const dictionary<value, value>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto& item = a.item_at(int64_t(i));
    if (item.key.is_undefined()) {
      const auto& other = b.item_at(int64_t(i));
      if (!other.key.equals(item.key) || !other.val.equals(item.val)) return false;
    } else {
      int64_t j = b.get_index(item.key);
      if (j < 0 || !b.value_at(j).equals(item.val)) return false;
    }
  }
  return true;
}

bool functions_equal(const function_value& a, const function_value& b) {
  return a.name == b.name && dictionaries_equal(a.items, b.items);
}

uint32_t hash_items(slice<value> items) {
  uint32_t seed = uint32_t(items.length);
  for (const value& v : items) seed = hash_combine(seed, v.hash());
  return seed;
}

uint32_t hash_dictionary(const dictionary<value, value>& d) {
  uint32_t seed = uint32_t(d.size());
  for (const auto& item : d.items()) seed = hash_combine(seed, hash_combine(hash_combine(33, item.key.hash()), item.val.hash()));
  return seed;
}

uint32_t low_half(uint64_t bits) { return uint32_t(bits); }

}  // namespace

bool value::equals(const value& o, bool loose) const {
  if (loose && is_string() != o.is_string()) return to_string() == o.to_string();
  if (type_ != o.type_) return false;
  if (bits_ == o.bits_) return units_ == o.units_;
  switch (type_) {
    case t_string: return get_chars() == o.get_chars();
    case t_array: return items_equal(array_items(), o.array_items());
    case t_map:
    case t_function: return functions_equal(*get_function(), *o.get_function());
    case t_object: return get_object()->equals(*o.get_object());
    default: return false;
  }
}

uint32_t value::hash() const {
  switch (type_) {
    case t_null: return 1 + units_;
    case t_bool: return 2 + low_half(bits_);
    case t_int:
    case t_length: return type_ + units_ + low_half(bits_) + 1;
    case t_float:
    case t_duration:
    case t_angle: return type_ + units_ + low_half(bits_);
    case t_string: return hash_of(get_chars());
    case t_array: return hash_items(array_items());
    case t_function: {
      const function_value& f = *get_function();
      return hash_of(f.name) ^ std::rotl(hash_dictionary(f.items), 1);
    }
    case t_color: return 19 + uint32_t(bits_ >> 32) + low_half(bits_);
    case t_enum: return low_half(bits_);
    default: return 0;
  }
}

}  // namespace tool
