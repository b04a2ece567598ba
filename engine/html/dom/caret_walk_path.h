// The tree path of a walking position, carried along its steps: a step into a child, out to
// the parent or over to a sibling changes one entry, so ordering the position against a fixed
// bound costs the few entries past their common prefix, not a climb to the root per step.
#pragma once

#include <cstdint>

#include "html/dom/bookmark.h"
#include "tool/containers/array.h"

namespace html {

class caret_walk_path {
public:
  // The bound every position is ordered against; the path starts at the bound's own place.
  void set_bound(const bookmark& bound);
  // Puts the path at b after a step from the place it had; a jump it cannot follow rebuilds
  // the path.
  void follow(const bookmark& b);
  // Negative, 0 or positive as the followed position lies before, at or after the bound, as
  // bookmark::compare orders them.
  int compare_with_bound() const;

private:
  void rebuild(const bookmark& b);
  void push_node(const node* n);
  void pop_node();
  static int32_t entry_of(const node* n);

  const node* at_ = nullptr;
  // Node entries of the followed position (without its position entry) and of the bound.
  tool::array<int32_t> nodes_, bound_nodes_;
  int32_t entry_ = 0, bound_entry_ = 0;
  // How many leading node entries the two share.
  size_t common_ = 0;
  bool bound_set_ = false;
};

}  // namespace html
