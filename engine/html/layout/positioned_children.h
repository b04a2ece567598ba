// The out-of-flow members of a layer root: the positioned descendants placed and painted against
// it, each with its place in the root's content coordinates. A member links back to the root
// (layer_root_link), so membership is a test of that link. Placement, stacking order and the
// members' hit test belong to the layout kinds.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/dom/element.h"
#include "tool/containers/array.h"

namespace html {

struct positioned_entry {
  element_handle member;
  int32_t x = 0, y = 0;
};

class positioned_children {
public:
  explicit positioned_children(element* owner) : owner(owner) {}
  ~positioned_children() { clear(); }
  positioned_children(const positioned_children&) = delete;
  positioned_children& operator=(const positioned_children&) = delete;

  // Registers e with the owner, taking it out of the list of the root it linked to before.
  void add(element* e);
  // Unregisters e; nothing when it is not a member.
  void remove(element* e);
  // Releases every member's link and empties the list.
  void clear();
  bool contains(const element* e) const { return e && e->layer_root_link() == owner; }
  bool is_empty() const { return entries.is_empty(); }
  tool::slice<positioned_entry> items() const { return entries.to_slice(); }

  // Stores the place layout computed for a member; nothing for another element.
  void place(const element* e, gool::point at);
  // The place stored for e; (0, 0) when e is not a member.
  gool::point get_positioned_child_position(const element* e) const;
  // The member under a point (content and box coordinates of the owner), topmost first; members
  // below the owner's normal children (negative "z-index") are not asked here.
  // The topmost member under the point; with `within`, only members inside that element.
  element* find_element_at(view* v, gool::point content_point, gool::point box_point, int mode,
                           element* within = nullptr);

  // Places every member against the owner (members that left it or moved to another root are
  // handed over), then marks the positions valid.
  void update_positions(view* v);
  // Orders the members by "z-index", members without one and ties in document order.
  void sort_by_z(view* v);

  // Cleared by every change of the members: the next ink box measures them again.
  bool bounds_known = false;
  gool::rect bounds;
  // Cleared by every add and remove: positions and order are computed again when next needed.
  bool positions_valid = false;
  bool order_valid = false;

private:
  void update_positions_once(view* v);

  element* owner;
  tool::array<positioned_entry> entries;
};

}  // namespace html
