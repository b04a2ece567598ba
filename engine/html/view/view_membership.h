// Whether the elements met on a walk up the event parents belong to a view, in constant time
// per step: the owner document found for one element serves its parent, until something is
// removed in the view (its removal count moves) and the next answer looks again.
#pragma once

#include <cstdint>

namespace html {

class document;
class element;
class view;

class view_membership {
public:
  explicit view_membership(view* v) : v(v) {}
  // Best asked for an element and then for its event parent.
  bool belongs(element* e);

private:
  view* v;
  uint32_t removals = 0;
  const element* last = nullptr;
  document* last_owner = nullptr;
};

}  // namespace html
