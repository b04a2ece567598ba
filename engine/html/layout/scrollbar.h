// The scrollbar of an element's scroll data, as far as style and hit testing need it: the box
// it occupies in the element's coordinates.
#pragma once

#include "gool/geom.h"
#include "tool/resource.h"

namespace html {

class element;
class view;

class scrollbar : public tool::resource {
public:
  tool::chars get_type_name() const override { return tool::chars("html.scrollbar"); }
  const gool::rect& get_rect() const { return box; }
  // Edges included.
  bool contains(gool::point p) const { return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom; }

  // An inactive scrollbar counts as absent.
  bool is_active() const { return active; }
  int get_value() const { return value; }
  // Takes the element's new scroll position on its axis.
  void set_value(view*, element*, int v, bool /*elastic*/) { value = v; }

  gool::rect box;
  bool active = true;
  int value = 0;
};

}  // namespace html
