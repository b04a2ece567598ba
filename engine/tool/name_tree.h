// Interning of short narrow names into consecutive numbers from 1, ignoring ASCII case: a
// ternary search tree of bytes (the resource archive's node layout) and the names in the
// order they were first added, each with the spelling of its first addition.
#pragma once

#include <cstdint>

#include "tool/array.h"
#include "tool/string.h"

namespace tool {

class name_tree {
public:
  // The name's number; a new name gets the next one. 0 when the tree is full: its 16-bit
  // links reach 65,534 nodes and its numbers 65,535 names.
  uint16_t intern(const string& name);
  // The characters of name number n, or null for 0 or a number above the count.
  const char* name_at(uint32_t n) const;
  size_t count() const { return names_.length(); }

private:
  struct node {
    char ch;  // ASCII lower-cased; 0 ends a name
    uint16_t lo, eq, hi;  // in a node whose ch is 0, eq is the name's number
  };
  array<node> nodes_;
  array<string> names_;
};

}  // namespace tool
