// A position in the tree: before (or, with the after flag, after) the item at a position of a
// node (a character of a text node, a child of an element).
#pragma once

#include <cstdint>

#include "tool/resource.h"

namespace html {

class node;

struct bookmark {
  static constexpr int32_t unset = INT32_MIN;

  tool::handle<node> target;
  int32_t pos = unset;
  bool after = false;

  // The position with unset counting as 0.
  int32_t at() const { return pos == unset ? 0 : pos; }
  // The caret offset: the position plus the after flag.
  int32_t caret_offset() const { return at() + (after ? 1 : 0); }
  bool is_valid() const { return !target.is_null(); }

  // The first position of a node with count items: before item 0.
  static bookmark start_of(const node* n);
  // The last position: after the last item, or before item 0 when there is none.
  static bookmark end_of(const node* n, int count);
};

}  // namespace html
