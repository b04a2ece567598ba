// Update regions: a set of disjoint rectangles that grows by union and shrinks by subtraction,
// enough for the invalid areas of a window, which are few rectangles at a time (many become
// their bounding box).
#pragma once

#include <vector>

#include "windef.h"

namespace winapi::paint {

bool rect_empty(const RECT& r);
RECT rect_intersection(const RECT& a, const RECT& b);
RECT rect_union(const RECT& a, const RECT& b);

class region {
 public:
  bool empty() const { return rects_.empty(); }
  void clear() { rects_.clear(); }
  void add(const RECT& r);
  void subtract(const RECT& r);
  RECT bounds() const;

 private:
  static constexpr size_t max_pieces = 32;
  std::vector<RECT> rects_;
};

}  // namespace winapi::paint
