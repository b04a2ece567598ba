// The user moves or sizes the tool window of a taken-off element: its record follows the
// window, and the element hears of it.
#include <algorithm>
#include <utility>

#include "html/dom/element.h"
#include "html/markup/css_property_names.h"
#include "html/view/event_behavior.h"
#include "html/view/event_names.h"
#include "html/view/popup.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

using gool::geom::coordinate_difference;

// Turns the window's position and size, as the user drags them, back into the element's content
// box and stores that in its airborn record. on_moved handles the position and sends the element a
// "move" event. on_resized calls on_moved first, since dragging the left or top edge also shifts
// the corner, then records the size and lays the element out with it. Neither acts outside the
// user's own loop, which in_size_move marks.
tool::value moves_key(const char16_t* name) { return tool::value::make_string(tool::wchars(name)); }

}  // namespace

bool popup::follows_user_moves() const { return in_size_move && root && root->airborn(); }

void popup::on_moved(view* v) {
  if (!v || !follows_user_moves()) return;
  // Keeps the element alive while its "move" handlers run, even if they clear root.
  element_handle e = root;
  // The window shows the element's effects box; the record holds its content box.
  gool::rect outer = e->effects_box(v, 0);
  gool::point corner = get_window_position();
  // With effects reaching 8 pixels left of the content, outer.left is -8, so a window at 100 gives
  // content at 108.
  gool::point screen{coordinate_difference(corner.x, outer.left), coordinate_difference(corner.y, outer.top)};
  gool::point origin = v->get_client_origin();
  gool::point in_view{coordinate_difference(screen.x, origin.x), coordinate_difference(screen.y, origin.y)};
  airborn_ctx& r = *e->airborn();
  // Only on_screen records hold screen coordinates; set_position below takes the point in the view
  // whatever the mode.
  gool::point kept = r.mode == airborn_ctx::on_screen ? screen : in_view;
  r.x = kept.x;
  r.y = kept.y;
  e->set_position(in_view);
  gool::point cursor = v->get_cursor_position();
  gool::pointf at = v->get_resolution_provider().to_dips(
      gool::point{coordinate_difference(cursor.x, in_view.x), coordinate_difference(cursor.y, in_view.y)});
  tool::handle<event_behavior> moved = make_behavior_event(e.ptr(), tool::wchars(u"move"));
  if (!moved) return;
  tool::value data = tool::value::make_map();
  data.set_map_item(moves_key(u"cursorClientX"), tool::value::make_length(at.x, tool::value::unit_px));
  data.set_map_item(moves_key(u"cursorClientY"), tool::value::make_length(at.y, tool::value::unit_px));
  moved->set_data(data);
  v->send_event(*moved);
}

void popup::on_resized(view* v) {
  if (!v || !follows_user_moves()) return;
  element_handle e = root;
  on_moved(v);
  // The "move" handlers may have ended the airborn state, so it is asked for again.
  if (!e->airborn()) return;
  element::extents effects = e->effects_extents(v);
  gool::size window = get_window_size();
  int64_t across = int64_t(effects.left) + effects.right, down = int64_t(effects.top) + effects.bottom;
  // A window 100 wide with extents of 120 records 0, not -20.
  int32_t width = tool::clamp_int32(std::max<int64_t>(0, window.width - across));
  int32_t height = tool::clamp_int32(std::max<int64_t>(0, window.height - down));
  e->airborn()->width = width;
  e->airborn()->height = height;
  tool::array<std::pair<uint32_t, tool::value>> sizes;
  sizes.push({uint32_t(css_property::id_width), tool::value::make_length(width, tool::value::unit_ppx)});
  sizes.push({uint32_t(css_property::id_height), tool::value::make_length(height, tool::value::unit_ppx)});
  e->set_style_properties(v, sizes.to_slice());
  e->restyle_now(v);
  v->layout_positioned_element(e.ptr());
}

}  // namespace html
