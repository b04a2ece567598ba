// The column resizer: finding a header cell's edge, the drag's loop and the widths it sets.
#include "html/behaviors/column_resizer_ctl.h"

#include <algorithm>

#include "gool/cursor.h"
#include "html/behaviors/behavior_events.h"
#include "html/css/length.h"
#include "html/dom/element.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"
#include "tool/format/format.h"

namespace html::behavior {

namespace {

// Lets the user drag the edge of a table header cell to change a column's width. on_mouse uses
// find_edge to recognize the edge, which also records the cell and the grab offset that the drag
// depends on. A press on an edge enters run_resize, which captures the mouse and pumps events in a
// nested loop; those events come back through on_mouse, which passes them to on_drag_mouse while
// resizing is set. Each move goes to resize_to_pointer, which sets a width and lays the table out
// again, and the release clears resizing, which ends the loop.
constexpr char16_t resizer_header_cells[] = u"thead>tr>th,thead>tr>td";
constexpr int32_t resizer_direction_rtl = 1;
// The least reach of the grab zone on each side of the edge, in the same units as the pointer
// position.
constexpr int resizer_min_grab = 3;
constexpr int resizer_layout_table = 7, resizer_layout_table_fixed = 8;

bool resizer_is_rtl(view* v, element* e) { return e->get_style(v)->direction == resizer_direction_rtl; }
bool resizer_width_in_flex(view* v, element* e) { return e->get_style(v)->width.unit() == length::flex; }

// Whether the cell or one of its siblings before it (after it, right to left) is sized in "*".
bool resizer_flex_row(view* v, element* c, bool rtl) {
  for (element* s = c; s; s = rtl ? s->get_next_element_sibling() : s->get_previous_element_sibling())
    if (resizer_width_in_flex(v, s)) return true;
  return false;
}

element* resizer_following_cell(element* c, bool rtl) { return rtl ? c->get_previous_element_sibling() : c->get_next_element_sibling(); }

void show_resize_cursor(event& ev) {
  // The cast needs a mouse event, so call this from the mouse handlers only.
  static_cast<event_mouse&>(ev).mouse_object = tool::handle<tool::resource>(gool::cursor::stock(column_resizer_ctl::resize_cursor));
}

// The pixels of a cell's length, rounded; fallback when the length is not set.
int resizer_cell_pixels(view* v, element* c, const length& l, int fallback) {
  if (l.is_undefined()) return fallback;
  // Relative lengths are measured against the content box of the layout parent, or of the cell
  // itself when it has none.
  element* row = c->get_layout_parent();
  gool::rect base = (row ? row : c)->content_box(v, 0);
  return layout_pixels(v, c, l, {base.width(), base.height()}, true);
}

}  // namespace

// Writes cell and grab_offset only when it succeeds; a miss leaves the earlier values. It also
// runs on plain hovering, so outside a drag these fields just hold the last edge found.
element* column_resizer_ctl::find_edge(view* v, element* e, event& ev) {
  element* target = ev.target.ptr();
  element* c = target ? target->closest(tool::wchars(resizer_header_cells), 0) : nullptr;
  if (!c || c == e || !c->is_inside(e, true)) return nullptr;
  const html::style* s = c->get_style(v);
  bool rtl = resizer_is_rtl(v, c);
  // In a row with flexible widths the change is given to the following cell, so without one there
  // is nothing to drag.
  if (!resizer_following_cell(c, rtl) && resizer_flex_row(v, c, rtl)) return nullptr;
  // Equal minimum and maximum widths leave no room to resize.
  if (!s->min_width.is_undefined() && s->min_width == s->max_width) return nullptr;
  gool::rect border = c->border_box(v, 4), outline = c->outline_box(v, 4), content = c->content_box(v, 4);
  int x = ev.get_view_position().x - border.left;
  int edge = rtl ? 0 : border.width();
  // The zone reaches as far as the outline extends past the border, but at least resizer_min_grab.
  // For a left-to-right cell with a border box 100 wide and an outline 1 beyond it, half is 3 and
  // x from 97 to 103 hits; right to left, the zone is -3 to 3.
  int half = std::max(resizer_min_grab, rtl ? border.left - outline.left : outline.right - border.right);
  if (x < edge - half || x > edge + half) return nullptr;
  grab_offset = (content.left - border.left) + edge - x;
  cell = c;
  return c;
}

bool column_resizer_ctl::run_resize(view* v, element* e) {
  resizing = true;
  element_handle held = cell;
  v->set_capture_flagged(held.ptr(), false);
  // Handlers run inside do_event change resizing and the capture, so both are tested again after
  // each event. The mouse-down that started the drag does not return until this loop ends.
  while (resizing && v->get_capture() == held.ptr()) {
    bool completed = false;
    // A view that cannot pump (no window) leaves the drag to its ordinary dispatch: the cell
    // keeps the capture until the release.
    if (!v->do_event(0, completed)) return true;
  }
  if (resizing) return false;
  // After a release on_drag_mouse has already given the capture up, but a drag stopped by
  // resize_to_pointer for want of a table still holds it here.
  v->release_capture_of(held.ptr());
  return true;
}

void column_resizer_ctl::resize_to_pointer(view* v, element* e, event& ev) {
  element* c = cell.ptr();
  if (!c) return;
  gool::rect border = c->border_box(v, 4), content = c->content_box(v, 4);
  int64_t x = int64_t(ev.get_view_position().x) - border.left;
  // The left and right insets between border and content box, taken off because the style width
  // set below is compared with the content width. The sums are 64-bit so that extreme positions do
  // not overflow before the clamp.
  int64_t inner = int64_t(content.left - border.left) + (border.right - content.right);
  bool rtl = resizer_is_rtl(v, e);
  int64_t width = rtl ? grab_offset - x + border.width() - inner : grab_offset + x - inner;
  const html::style* s = c->get_style(v);
  // The maximum is applied after the minimum and so wins a conflict: a minimum of 80 with a
  // maximum of 50 gives 50. An unset minimum counts as 0.
  width = std::max<int64_t>(width, resizer_cell_pixels(v, c, s->min_width, 0));
  if (!s->max_width.is_undefined()) width = std::min<int64_t>(width, resizer_cell_pixels(v, c, s->max_width, INT32_MAX));
  // No width is negative, whatever the bounds say.
  width = std::clamp<int64_t>(width, 0, INT32_MAX);
  int64_t current = content.width();
  // An unchanged width stops here, which spares the table a new layout and avoids a second
  // notification.
  if (width == current) return;
  element* resized = c;
  if (element* next = resizer_following_cell(c, rtl); next && resizer_flex_row(v, c, rtl)) {
    resized = next;
    // The following cell takes the opposite change and the dragged one keeps its own style. With
    // the dragged cell at 100, a wanted width of 120 and a neighbour of 80, the neighbour is set
    // to 80 + 100 - 120 = 60, and never below 0.
    width = std::clamp<int64_t>(next->content_box(v, 0).width() + current - width, 0, INT32_MAX);
  }
  resized->set_style_property(v, tool::chars("width"), tool::format(u"%dppx", int(width)).to_slice());
  // Starts at the behavior's own element, which may be the table itself or something inside one.
  // When no table is found the drag ends, though the style width has already been set.
  element* table = e;
  while (table && table->get_layout_kind() != resizer_layout_table && table->get_layout_kind() != resizer_layout_table_fixed)
    table = table->get_layout_parent();
  if (!table) {
    resizing = false;
    return;
  }
  // The new width is the cell's style before the table measures its columns again.
  resized->restyle_now(v);
  table->drop_layout(v);
  table->ensure_layout(v);
  v->refresh_element_area(table, {});
  v->flush_updates_for(table);
  // Goes to the cell whose width was set, which in a flexible row is the neighbour and not the one
  // being dragged.
  post_behavior_event(v, resized, behavior_code::state_change, 0);
}

bool column_resizer_ctl::on_mouse(view* v, element* e, event& ev) {
  // Comes first so that find_edge cannot replace the cell or the grab offset in the middle of a
  // drag.
  if (resizing) return on_drag_mouse(v, e, ev);
  switch (ev.get_type()) {
    case event_mouse::mouse_move:
    case event_mouse::mouse_recheck:
      if (find_edge(v, e, ev)) show_resize_cursor(ev);
      // Hovering only changes the cursor; the event stays unhandled for others.
      return false;
    case event_mouse::mouse_double:
    case event_mouse::mouse_triple: {
      if (ev.is_sinking()) return false;
      element* c = find_edge(v, e, ev);
      if (!c) return false;
      // Reported as a named event on the cell, leaving it to a handler to decide what a double or
      // triple click on the edge does; its answer becomes the result.
      event_behavior named(c, named_event);
      named.set_source(c);
      named.behavior_name = ev.get_type() == event_mouse::mouse_double ? u"doubleclick-gap" : u"tripleclick-gap";
      return v->send_event(named);
    }
    case event_mouse::mouse_down:
      // Taken in the sinking phase, before the cell's content handles the press, and only with the
      // main button alone. find_edge is tested last, so other presses leave the recorded cell as
      // it was.
      if (!ev.is_sinking() || ev.get_buttons() != 1 || !find_edge(v, e, ev)) return false;
      show_resize_cursor(ev);
      run_resize(v, e);
      return true;
    default: return false;
  }
}

bool column_resizer_ctl::on_drag_mouse(view* v, element* e, event& ev) {
  show_resize_cursor(ev);
  switch (ev.get_type()) {
    case event_mouse::mouse_up:
      resizing = false;
      v->release_capture_of(cell.ptr());
      return true;
    // Consumed without touching the width, since only a real move carries the edge along.
    case event_mouse::mouse_recheck: return true;
    case event_mouse::mouse_move:
      // Either phase: a captured cell sees the move sinking, an uncaptured drag only bubbling;
      // the second of a pair finds the width already set.
      if ((ev.get_buttons() & 1) == 0) return false;
      resize_to_pointer(v, e, ev);
      return true;
    default: return false;
  }
}

void register_column_resizer_behavior(const char* name) { register_named_factory<column_resizer_ctl>(name); }

}  // namespace html::behavior
