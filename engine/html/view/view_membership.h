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
  // Best asked for an element and then for its event parent; the first element asked is
  // remembered too, since a routing asks about its target again after walking up from it.
  bool belongs(element* e);

private:
  view* v;
  uint32_t removals = 0;
  const element* last = nullptr;
  document* last_owner = nullptr;
  const element* first = nullptr;
  document* first_owner = nullptr;
};

}  // namespace html
