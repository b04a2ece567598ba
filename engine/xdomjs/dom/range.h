// The native range behind the script Range class: two positions, kept as they were set (no
// order between them, offsets unclamped); the members that need an order or a clamp make it.
#pragma once

#include "html/dom/bookmark.h"
#include "quickjs.h"
#include "tool/resource.h"

namespace qjs {

class range : public tool::resource {
public:
  range() = default;
  range(const html::bookmark& s, const html::bookmark& e) : start(s), end(e) {}

  // Declared in this order so that destruction releases the end node, then the start node.
  html::bookmark start;
  html::bookmark end;
};

// A new Range object over a new range holding copies of the two positions.
JSValue wrap_range(JSContext* ctx, const html::bookmark& start, const html::bookmark& end);

}  // namespace qjs
