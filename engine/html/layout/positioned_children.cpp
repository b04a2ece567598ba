// Registration of positioned members with their layer root.
#include "html/layout/positioned_children.h"

#include "html/layout/layout_data.h"

namespace html {

namespace {

// Linear search by identity; -1 means no entry, so callers test the sign before casting to size_t.
int64_t positioned_index_of(const tool::array<positioned_entry>& entries, const element* e) {
  for (size_t i = 0; i < entries.length(); ++i)
    if (entries[i].member.ptr() == e) return int64_t(i);
  return -1;
}

}  // namespace

void positioned_children::add(element* e) {
  if (!e || contains(e)) return;
  // The link is the only way back to the earlier root's list, so it is read before being
  // overwritten.
  element* previous = e->layer_root_link();
  if (previous && previous->layout && previous->layout->positioned) previous->layout->positioned->remove(e);
  e->set_layer_root_link(owner);
  entries.push(positioned_entry{element_handle(e), 0, 0});
  bounds_known = positions_valid = order_valid = false;
}

void positioned_children::remove(element* e) {
  if (!e) return;
  // A link that already names another root stays, while a leftover entry here is still dropped
  // below.
  if (e->layer_root_link() == owner) e->set_layer_root_link(nullptr);
  int64_t i = positioned_index_of(entries, e);
  positions_valid = order_valid = false;
  if (i < 0) return;
  bounds_known = false;
  entries.remove(size_t(i));
}

void positioned_children::clear() {
  // Links go before the entries, whose handles may hold the last reference to a member. The
  // destructor relies on this too, so surviving members keep no link to this owner.
  for (auto& entry : entries)
    if (entry.member->layer_root_link() == owner) entry.member->set_layer_root_link(nullptr);
  entries.clear();
  bounds_known = false;
}

void positioned_children::place(const element* e, gool::point at) {
  int64_t i = positioned_index_of(entries, e);
  if (i < 0) return;
  entries[size_t(i)].x = at.x;
  entries[size_t(i)].y = at.y;
  // Moving a member changes the measured bounds but not the membership or order.
  bounds_known = false;
}

gool::point positioned_children::get_positioned_child_position(const element* e) const {
  int64_t i = positioned_index_of(entries, e);
  // A member placed at the origin gives the same result as a non-member; contains() tells them
  // apart.
  return i < 0 ? gool::point{} : gool::point{entries[size_t(i)].x, entries[size_t(i)].y};
}


}  // namespace html
