// The geometry an element keeps while it is laid out. One default record, never laid out, is
// shared by every element that has not been given its layout kind yet.
#pragma once

#include <cstdint>
#include <memory>

#include "html/dom/element.h"
#include "html/layout/positioned_children.h"
#include "html/layout/scrollbar.h"
#include "tool/containers/array.h"
#include "tool/resource.h"

namespace html {

class event_mouse;

// The requested and current scroll positions and the scrollbars of an element.
struct scroll_ctx {
  int32_t requested_x = 0, requested_y = 0;
  int32_t x = 0, y = 0;
  tool::handle<scrollbar> vertical, horizontal;
  // ---- Scrollbar services (layout/scroll_bars.cpp) ----
  // 0 after a bar's range changed, 1 once the bars were given their rectangles.
  uint8_t bars_placed = 0;
  // Scrollbar modes: 1 shown when the content does not fit, 2 always, 3 overlay indicator, 4
  // from the owner's overflow.
  enum bar_mode : int { mode_auto = 1, mode_always = 2, mode_indicator = 3, mode_from_style = 4 };
  // The bar mode an overflow value asks for; 0 when it asks for no bar.
  static int mode_of(int32_t overflow);
  // Creates, updates or removes the bar of the axis for the range and page; true when a bar
  // that takes layout space was created, or a bar was removed.
  bool set_vertical_range(view* v, element* owner, gool::point range, int32_t page, int mode);
  bool set_horizontal_range(view* v, element* owner, gool::point range, int32_t page, int mode);
  // The range from the owner's style, then the position; false without a vertical bar.
  bool set_vertical_range_and_position(view* v, element* owner, gool::point range, int32_t page, int32_t position);
  void set_vertical_bar(scrollbar* bar);
  void set_horizontal_bar(scrollbar* bar);
  // The axis' bar (0 horizontal, 1 vertical) when the owner places, draws and feeds it: none
  // for a control's bar bound to the owner, which its own element shows.
  scrollbar* own_bar(int axis) const {
    scrollbar* bar = (axis == 1 ? vertical : horizontal).ptr();
    return bar && bar->is_not_control() ? bar : nullptr;
  }
  // Drops the bar of the axis (0 horizontal, 1 vertical) with its stored position; false
  // when there was none.
  bool remove_bar(int axis);
  // The height the horizontal bar takes from the owner's box: 0 without one or for an overlay.
  int32_t horizontal_strip(view* v, element* owner) const;
  // Gives the bars their rectangles in the owner's padding box and lays them out.
  void place_bars(view* v, element* owner);
  // Draws the bars at the owner's origin in graphics coordinates, placing them first when needed.
  void draw_bars(view* v, gool::graphics* gx, element* owner, gool::point origin);
  // Hover enter and leave reach both bars; other events the vertical bar, then the horizontal.
  bool on_mouse(view* v, element* owner, event_mouse& e);
  // The scroll position: the bars' where they hold the axis.
  gool::point get_position(const element* owner) const;
};

// A position past either end approaches at most an eighth of the view's length beyond it.
int32_t rubber_band(int32_t position, int32_t lo, int32_t hi, int32_t view_length);

class layout_data : public tool::resource {
public:
  static constexpr int32_t unset = INT32_MIN;

  static const void* layout_type_id();
  const void* get_type_id() const override { return layout_type_id(); }
  bool is_of_type(const void* id) const override { return id == layout_type_id(); }
  tool::chars get_type_name() const override { return tool::chars("html.layout_data"); }

  virtual void reset_layout();
  int32_t drop_intrinsic_sizes();
  virtual bool has_settled_size() const;
  virtual int32_t append_layout_child(view* v, element* owner, element* child);
  virtual element* next_layout_child(const element* child) const;
  virtual element* previous_layout_child(const element* child) const;

  // The shared default record.
  static layout_data* default_data();

  // The active scrollbars; an inactive one counts as absent.
  scrollbar* vscrollbar() const { return scroll.vertical && scroll.vertical->is_active() ? scroll.vertical.ptr() : nullptr; }
  scrollbar* hscrollbar() const { return scroll.horizontal && scroll.horizontal->is_active() ? scroll.horizontal.ptr() : nullptr; }
  // Draws the active bars after the owner's content pass.
  void draw_scrollbars(view* v, gool::graphics* gx, element* owner, gool::point origin) { scroll.draw_bars(v, gx, owner, origin); }
  // Whether the point lies on the vertical or the horizontal scrollbar, edges included.
  bool point_on_scrollbar(gool::point p) const {
    for (int axis : {0, 1})
      if (scrollbar* bar = scroll.own_bar(axis); bar && bar->is_active() && bar->contains(p)) return true;
    return false;
  }

  int32_t content_width = 0, content_height = 0;
  int32_t x = 0, y = 0;
  int32_t content_offset_x = 0, content_offset_y = 0;
  int32_t min_content_width = unset, min_content_height = unset;
  int32_t max_content_width = unset, max_content_height = unset;
  int32_t extent_width = unset, extent_height = unset;
  int32_t seventh_size = unset;
  int32_t laid_out_width = 0, laid_out_height = 0;
  int32_t settled_width = 0, settled_height = 0;
  int16_t borders[4] = {};
  int16_t inner_borders[4] = {};
  int32_t paddings[4] = {};
  int32_t inner_paddings[4] = {};
  int32_t margins[4] = {};
  uint32_t word = 0;
  tool::handle<tool::resource> floats;
  // The positioned members registered with this element as their layer root; made on first use.
  std::unique_ptr<positioned_children> positioned;
  // The box size at the last size-change notification.
  int32_t notified_width = 0, notified_height = 0;
  // The first and last printed page the element lies on; 0 when not on any page yet.
  uint16_t first_page = 0, last_page = 0;
  // The foreground image's box relative to the content box: left, top, right, bottom.
  int16_t foreground_box[4] = {};
  tool::handle<tool::resource> handle_a, handle_b;
  scroll_ctx scroll;
  tool::handle<tool::resource> cached;
  bool set_up = false;
  // The list item's marker record (html::list_marker), made on first need.
  tool::handle<tool::resource> list_marker_record;

  // ---- Width-pass cache of grids, stacks and row groups ----
  // The width the last width pass was given. Its cached heights hold only while both this
  // and the viewport width (laid_out_width) are unchanged: a scrollbar placed at an earlier
  // width keeps the viewport width still while the given width moves.
  int32_t pass_width = unset;
  // Whether the cached width pass answers for w in the viewport width vw; when not, the pass
  // is keyed to them and its heights are marked unknown.
  bool reuse_width_pass(int32_t w, int32_t vw);
};

// The layout data of a block: the elements it places, in layout order.
class block_layout_data : public layout_data {
public:
  static const void* block_type_id();
  const void* get_type_id() const override { return block_type_id(); }
  bool is_of_type(const void* id) const override { return id == block_type_id() || layout_data::is_of_type(id); }

  ~block_layout_data() override;
  void reset_layout() override;
  int32_t append_layout_child(view* v, element* owner, element* child) override;
  element* next_layout_child(const element* child) const override;
  element* previous_layout_child(const element* child) const override;

  element_list layout_children;
  // The baseline a flow found, from the content top; unset when no child aligns to one.
  int32_t baseline = unset;
  // Set when the block lays its height out in vertical flow.
  bool vertical_flow = false;
};

}  // namespace html
