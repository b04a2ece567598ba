// The CSS variables of a computed style or of an element: (name id, value) pairs in insertion
// order, the ids interned in the attribute name registry.
#pragma once

#include <cstdint>

#include "html/style/id_value.h"
#include "tool/containers/array.h"
#include "tool/value/value.h"

namespace html {

class var_map {
public:
  // False when the same value is already stored under id; otherwise replaces or appends.
  bool set(uint32_t id, const tool::value& v);
  // The value stored under id.
  bool get(uint32_t id, tool::value& out) const;
  const tool::value* find(uint32_t id) const;
  // Each item of the source, its last first, replaces the value under its id or is appended.
  void merge(const var_map& source);
  // New items have id 0 and no value.
  void resize(size_t n);
  // Cached until the map changes: the count, then each item's id and value.
  uint32_t hash() const;
  // Unequal as soon as both cached hashes differ; else item by item, values strictly.
  bool equals(const var_map& o) const;

  size_t size() const { return items_.length(); }
  bool is_empty() const { return items_.is_empty(); }
  tool::slice<id_value> items() const { return items_.to_slice(); }

private:
  // The two marker ids of the registry count as 0.
  static uint32_t normal_id(uint32_t id) { return id >= 0xFFFFFFFEu ? 0 : id; }

  tool::array<id_value> items_;
  mutable uint32_t hash_ = 0;
};

}  // namespace html
