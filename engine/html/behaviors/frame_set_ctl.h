// The frame set: its element's children (its panes, usually frames) side by side or stacked,
// with splitters between them that the user drags. The frame set sizes nothing itself: it
// writes "width" or "height" into each pane's runtime style (flex shares, physical or CSS
// pixels) and leaves the rest to layout. "cols" or "rows" give the first sizes; scripts read
// and set them through the class "frameset".
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/behaviors/ctl.h"
#include "html/css/length.h"
#include "html/dom/element.h"

namespace html::behavior {

namespace control_type {
enum : int { frame_set = 32 };
}

// The axis panes are sized along: widths for horizontal flow, heights for any other.
struct pane_axis {
  bool horizontal;
  uint32_t property() const;
  int size_of(view* v, element* e) const;
  // Where the element's box starts along the axis, in view coordinates.
  int start_of(view* v, element* e) const;
  int coordinate(gool::point p) const { return horizontal ? p.x : p.y; }
  int min_content(view* v, element* set) const;
  int min_size(view* v, element* pane) const;
  const length& computed(view* v, element* pane) const;
};

class frame_set_ctl : public ctl {
public:
  static constexpr int32_t no_splitter = INT32_MIN;
  static constexpr int resize_cursor_we = 7, resize_cursor_ns = 8;

  explicit frame_set_ctl(tool::chars = "frame-set") { subscriptions = ~0u; }

  tool::string get_name() const override { return tool::string("frame-set"); }
  int get_type() const override { return control_type::frame_set; }
  bool attach(view* v, element* e) override;
  void on_size(view* v, element* e) override;
  bool wants_size_notification(view*, element*) override { return true; }
  bool on_event(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;
  bool is_focusable(const element* e) const override;
  void* get_passport(view* v, element* e) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;

  static bool is_splitter(const element* set, const element* e);
  // The visible children that are not splitters, in order; false for none.
  static bool collect_panes(view* v, element* set, element_list& out);
  pane_axis axis(view* v) const;
  // "cols" or "rows" text as the panes' widths or heights.
  void apply_sizes(view* v, tool::wchars text, const element_list& panes, pane_axis along);
  void apply_cols(view* v, tool::wchars text, const element_list& panes) { apply_sizes(v, text, panes, {true}); }
  void apply_rows(view* v, tool::wchars text, const element_list& panes) { apply_sizes(v, text, panes, {false}); }
  // The largest pane becomes the flex pane; the others keep their sizes in CSS pixels.
  void normalize_sizes(view* v, element* set);
  // The first visible pane of the greatest size along the axis; the last one when none is
  // bigger than 0; -1 without panes.
  static int widest_pane(view* v, const element_list& panes, pane_axis along);

  // One length per pane: its declared size, or its current size in physical pixels; undefined
  // when the frame set is not shown.
  tool::value read_state(view* v);
  // Sets the panes' sizes from a list as long as the panes; text items are parsed only when
  // asked. False for anything else.
  bool apply_state(view* v, const tool::value& list, bool parse_text);

  element* set_element = nullptr;
  int32_t anchor = 0;
  int32_t splitter = no_splitter;
  int32_t last_size = 0;
  tool::array<tool::value> remembered_widths;

private:
  // The step for the frame set's orientation; true when sizes changed.
  bool drag_step(view* v, element* set, event& ev, const element_list& panes);
  // Left to right, and top to bottom: the splitter moves the fixed pane beside it.
  bool drag_forward(view* v, element* set, event& ev, const element_list& panes, int at, pane_axis along);
  // Right to left: the widest pane takes the flex share, the dragged one a fixed width.
  bool drag_horizontal_rtl(view* v, element* set, event& ev, const element_list& panes, int at);
  // The pane's new size after the pointer travelled d (a pane before the splitter grows with
  // it, one after it shrinks), within the limits; false when it would go negative.
  bool moved_size(view* v, element* set, element* pane, int d, pane_axis along, int& new_size) const;
  // Writes sizes along the axis: the changing pane its new size, the flex pane a flex share
  // (none named: panes with a flex size keep it), every other pane its current size.
  void write_sizes(view* v, const element_list& panes, int changing, int new_size, int flex, pane_axis along);
  void begin_drag(view* v, element* set, event& ev, int index, int at);
  bool inside(view* v, element* set, gool::point p) const;
};

// The sizes a "cols" or "rows" text gives its first `count` panes, one value per item read:
// a percentage as its share of a flex unit (30% is 0.3*, negative ones 0), other lengths as
// they are, an empty or unreadable item undefined. Items beyond the count are not read.
tool::array<tool::value> frame_set_sizes(tool::wchars text, size_t count);

}  // namespace html::behavior
