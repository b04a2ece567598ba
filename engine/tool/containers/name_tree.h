// Interning of short narrow names into consecutive numbers from 1, ignoring ASCII case unless
// asked not to: a ternary search tree of bytes (the resource archive's node layout) and the
// names in the order they were first added, each with the spelling of its first addition.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/string.h"

namespace tool {

class name_tree {
public:
  explicit name_tree(bool ignore_case = true) : ignore_case_(ignore_case) {}

  // The name's number; a new name gets the next one. 0 when the tree is full: its 16-bit
  // links reach 65,534 nodes and its numbers 65,535 names. A name ends at its first 0 byte.
  uint16_t intern(const string& name);
  // The same for a slice or a zero-terminated name, copied only when it is new.
  uint16_t intern(chars name);
  uint16_t intern(const char* name) { return intern(chars(name)); }
  // The name's number without adding it; 0 when absent.
  uint16_t find(chars name) const;
  // The characters of name number n, or null for 0 or a number above the count.
  const char* name_at(uint32_t n) const;
  size_t count() const { return names_.length(); }

private:
  struct node {
    char ch;  // ASCII lower-cased unless case counts; 0 ends a name
    uint16_t lo, eq, hi;  // in a node whose ch is 0, eq is the name's number
  };
  // Where a walk of the tree with a name ended.
  struct walk_end {
    uint16_t number;  // the name's number, 0 when the walk fell off the tree
    size_t matched;  // characters of the name consumed on the way
    size_t from;  // the node whose link was followed last
    uint16_t node::*link;  // that link; null when the tree is empty
  };
  walk_end walk(chars name) const;
  uint16_t add(const string& name, const walk_end& end);
  char fold(char c) const;

  array<node> nodes_;
  array<string> names_;
  bool ignore_case_;
};

}  // namespace tool
