// The "column-resizer" behavior of a table (or of an element holding one): dragging the edge
// of a header cell sets the cell's width; over an edge the cursor is the horizontal resize
// cursor, and double and triple clicks there are announced as "doubleclick-gap" and
// "tripleclick-gap". A cell of a row of "*" columns resizes its right neighbour instead, so the
// pair keeps its sum.
#pragma once

#include <cstdint>

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"

namespace html::behavior {

class column_resizer_ctl : public ctl {
public:
  // The stock cursor of horizontal resizing.
  static constexpr int resize_cursor = 7;
  static constexpr int named_event = 240;

  column_resizer_ctl() = default;
  explicit column_resizer_ctl(tool::chars) {}
  tool::string get_name() const override { return tool::string("column-resizer"); }
  int get_type() const override { return 1; }
  void detach(view*, element*) override { cell.reset(); }
  element* get_target_element(element* e) override { return e; }
  bool on_mouse(view* v, element* e, event& ev) override;
  // Every mouse event while a drag runs.
  virtual bool on_drag_mouse(view* v, element* e, event& ev);

  // The header cell whose edge lies under the pointer (remembered with the grab offset), or
  // null.
  element* find_edge(view* v, element* e, event& ev);
  // Follows the pointer in a nested loop until the button goes up; false when the capture was
  // taken away.
  bool run_resize(view* v, element* e);

  bool resizing = false;
  tool::handle<element> cell;
  int32_t grab_offset = 0;

private:
  void resize_to_pointer(view* v, element* e, event& ev);
};

class column_resizer_ctl_factory : public named_ctl_factory<column_resizer_ctl> {
public:
  using named_ctl_factory::named_ctl_factory;
};

// The maker of the "column-resizer" row.
void register_column_resizer_behavior(const char* name);

}  // namespace html::behavior
