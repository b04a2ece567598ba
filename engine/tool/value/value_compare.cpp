// Equality and hashing of values. Strict equality compares types, then payloads, and looks
// inside strings, arrays, maps, functions and script objects; loose equality first compares
// the display texts when exactly one side is a string.
//
// Both walks keep the containers open along their path, bounded by the writer's max_depth, so
// that a value that holds itself, or nests past the bound, still gives an answer. Two values
// are equal only where their containers close their cycles at the same depth, and the hash
// counts a cycle or the bound as a constant at the same place, so equal values hash alike.
// Past the bound, containers are equal only when they are the same one.
#include <bit>

#include "tool/containers/hash.h"
#include "tool/value/json.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"
#include "xdomjs/runtime/object_proxy.h"

namespace tool {

namespace {

// The containers open along the current path of a walk.
class open_path {
public:
  static constexpr int not_open = -1;

  // Where on the path the container is open, or not_open.
  int index_of(const void* container) const {
    for (int i = 0; i < length_; ++i)
      if (open_[i] == container) return i;
    return not_open;
  }
  bool is_full() const { return length_ >= xjson::max_depth; }
  void enter(const void* container) { open_[length_++] = container; }
  void leave() { --length_; }

private:
  const void* open_[xjson::max_depth];
  int length_ = 0;
};

const void* container_of(const value& v) {
  if (v.is_array()) return v.get_array();
  return v.get_function();
}

class equality_walk {
public:
  bool equal(const value& a, const value& b) {
    if (a.type() != b.type()) return false;
    if (a.bits() == b.bits()) return a.units() == b.units();
    switch (a.type()) {
      case value::t_string: return a.get_chars() == b.get_chars();
      case value::t_array:
      case value::t_map:
      case value::t_function: return containers_equal(a, b);
      case value::t_object: return a.get_object()->equals(*b.get_object());
      default: return false;
    }
  }

private:
  bool containers_equal(const value& a, const value& b) {
    int ia = left_.index_of(container_of(a)), ib = right_.index_of(container_of(b));
    if (ia != open_path::not_open || ib != open_path::not_open) return ia == ib;
    if (left_.is_full()) return false;
    left_.enter(container_of(a));
    right_.enter(container_of(b));
    bool same = a.is_array() ? items_equal(a.array_items(), b.array_items())
                             : functions_equal(*a.get_function(), *b.get_function());
    left_.leave();
    right_.leave();
    return same;
  }

  bool items_equal(slice<value> a, slice<value> b) {
    if (a.length != b.length) return false;
    for (size_t i = 0; i < a.length; ++i)
      if (!equal(a[i], b[i])) return false;
    return true;
  }

  // Positional items must match position by position; named items by key in any order.
  bool dictionaries_equal(const dictionary<value, value>& a, const dictionary<value, value>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      const auto& item = a.item_at(int64_t(i));
      if (item.key.is_undefined()) {
        const auto& other = b.item_at(int64_t(i));
        if (!equal(other.key, item.key) || !equal(other.val, item.val)) return false;
      } else {
        int64_t j = b.get_index(item.key);
        if (j < 0 || !equal(b.value_at(j), item.val)) return false;
      }
    }
    return true;
  }

  bool functions_equal(const function_value& a, const function_value& b) {
    return a.name == b.name && dictionaries_equal(a.items, b.items);
  }

  open_path left_, right_;
};

uint32_t low_half(uint64_t bits) { return uint32_t(bits); }

class hash_walk {
public:
  uint32_t hash(const value& v) {
    switch (v.type()) {
      case value::t_array:
      case value::t_function: return container_hash(v);
      default: return v.hash();
    }
  }

private:
  uint32_t container_hash(const value& v) {
    const void* c = container_of(v);
    if (path_.index_of(c) != open_path::not_open || path_.is_full()) return v.type();
    path_.enter(c);
    uint32_t h;
    if (v.is_array()) {
      h = hash_items(v.array_items());
    } else {
      const function_value& f = *v.get_function();
      h = hash_of(f.name) ^ std::rotl(hash_dictionary(f.items), 1);
    }
    path_.leave();
    return h;
  }

  uint32_t hash_items(slice<value> items) {
    uint32_t seed = uint32_t(items.length);
    for (const value& v : items) seed = hash_combine(seed, hash(v));
    return seed;
  }

  uint32_t hash_dictionary(const dictionary<value, value>& d) {
    uint32_t seed = uint32_t(d.size());
    for (const auto& item : d.items()) seed = hash_combine(seed, hash_combine(hash_combine(33, hash(item.key)), hash(item.val)));
    return seed;
  }

  open_path path_;
};

}  // namespace

bool value::equals(const value& o, bool loose) const {
  if (loose && is_string() != o.is_string()) return to_string() == o.to_string();
  // Default-initialised: "equality_walk()" would zero both paths, 8 KB, on every comparison.
  equality_walk walk;
  return walk.equal(*this, o);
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
    case t_array:
    case t_function: {
      hash_walk walk;
      return walk.hash(*this);
    }
    case t_color: return 19 + uint32_t(bits_ >> 32) + low_half(bits_);
    case t_enum: return low_half(bits_);
    default: return 0;
  }
}

}  // namespace tool
