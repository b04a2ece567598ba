// The scrollbar's mouse handling on the way down to the target: hover tracking of its parts,
// presses that step, page or grab the slider (repeated by mouse ticks while held), the slider
// drag, and the scroll events it sends to its owner.
#include <algorithm>

#include "gool/cursor.h"
#include "html/dom/element.h"
#include "html/layout/scroll_animator.h"
#include "html/layout/scrollbar.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr uint32_t scrollbar_left_button = 1;
constexpr int scrollbar_shift_key = 0x2;

}  // namespace

// Only sends the event; the bar's own value is left as it is and changes through set_position. A
// page step from 85 to 95 in 0..100 with a page of 10 is sent as 90, and a range no longer than
// its page sends minimum.
void scrollbar::notify(view* v, element* owner, int32_t code, int32_t p, int32_t held_part) {
  const int64_t last = int64_t(maximum) - page;
  p = minimum < last ? int32_t(std::clamp<int64_t>(p, minimum, last)) : minimum;
  send_scroll_event(v, owner, code, p, vertical, event_scroll::from_view, held_part);
}

// Moves the slider at once and repaints it before the event goes out, so it follows the pointer
// without waiting for a new layout. With grab_offset 5, a pointer at 97 puts the slider at 92.
void scrollbar::drag_to(view* v, element* owner, int32_t offset) {
  const int32_t length = along();
  // Kept from falling below prev_length, as std::clamp needs ordered bounds even when the track
  // has no room.
  const int64_t high = std::max<int64_t>(prev_length, int64_t(length) - slider_length - next_length);
  slider_start = int32_t(std::clamp<int64_t>(int64_t(offset) - grab_offset, prev_length, high));
  int32_t p = offset_to_position(slider_start, length);
  refresh(v, owner);
  notify(v, owner, slider_drag, p, hot_part);
}

void scrollbar::press_part(view* v, element* owner, int32_t part_code, int32_t offset) {
  // Held in 64 bits so that adding a step or page can't overflow before the clamp.
  const int64_t at = get_position();
  // The lower bound stays clear of INT32_MIN, which marks a position not yet set.
  auto to = [](int64_t x) { return int32_t(std::clamp<int64_t>(x, INT32_MIN + 2, INT32_MAX - 1)); };
  switch (part_code) {
    case part_next: notify(v, owner, step_plus, to(at + step), part_code); break;
    case part_prev: notify(v, owner, step_minus, to(at - step), part_code); break;
    case part_slider:
      // The distance from the slider's start to the pointer, which drag_to subtracts so that the
      // slider doesn't jump when grabbed.
      grab_offset = offset - slider_start;
      notify(v, owner, slider_press, int32_t(at), part_code);
      break;
    case part_prev_page: notify(v, owner, page_minus, to(at - page), part_code); break;
    case part_next_page: notify(v, owner, page_plus, to(at + page), part_code); break;
    case part_corner: notify(v, owner, corner_press, 0, part_code); break;
    default: break;
  }
}

bool scrollbar::on_mouse(view* v, element* owner, event_mouse& e) {
  const int type = e.get_type();
  const bool sinking = (e.code & event::sinking) != 0;
  const bool left = (e.buttons & scrollbar_left_button) != 0;
  const int32_t offset = vertical ? e.position.y - std::min(box.top, box.bottom) : e.position.x - std::min(box.left, box.right);
  // A pressed bar goes on taking events from outside its box, so a drag survives the pointer
  // straying off it.
  if (!pressed && !contains(e.position)) {
    if (hot_part != part_base) {
      hot_part = part_base;
      refresh(v, owner);
    }
    return false;
  }
  element* target = e.target.ptr();
  if (!owner || !target || !target->is_inside(owner, true)) return false;
  // Over the bar the pointer is the arrow, whatever the owner's cursor.
  e.mouse_object = tool::handle<tool::resource>(gool::cursor::stock(0));
  if (type == event_mouse::mouse_leave && !sinking) {
    // With the button held, hot_part must stay, since the drag and the release look at it to know
    // what was pressed.
    if (!left) {
      hot_part = part_base;
      refresh(v, owner);
    }
    return false;
  }
  if (!sinking) return false;
  switch (type) {
    case event_mouse::mouse_move: {
      if (target != owner) return false;
      if (hot_part == part_slider && pressed && left) {
        drag_to(v, owner, offset);
        return true;
      }
      // While the button is down the hot part is frozen: sliding from an arrow onto the slider
      // neither highlights it nor starts a drag.
      if (left) return true;
      int32_t under = hit_test_part(e.position);
      if (under != hot_part) {
        hot_part = under;
        refresh(v, owner);
      }
      return true;
    }
    case event_mouse::mouse_up:
      if (v) v->mouse_capture.reset();
      // A release of a press that began elsewhere only updates the hover. Otherwise the slider and
      // corner send their release events; arrows and page areas send none.
      if (!pressed) hot_part = hit_test_part(e.position);
      else if (hot_part == part_slider) notify(v, owner, slider_release, get_position(), part_slider);
      else if (hot_part == part_corner) notify(v, owner, corner_release, 0, part_corner);
      // Cleared after the release event but before the repaint, which resolves the styles by it.
      pressed = false;
      refresh(v, owner);
      return true;
    // A held page area also stops repeating once the slider arrives under the pointer, as the part
    // hit there is no longer hot_part.
    case event_mouse::mouse_tick:
      // A held arrow or page part repeats its step while the pointer stays on it.
      if (left && pressed && hot_part != part_slider && hit_test_part(e.position) == hot_part) press_part(v, owner, hot_part, offset);
      return true;
    // Double and triple clicks count as further presses, so fast clicking on an arrow steps each
    // time.
    case event_mouse::mouse_down:
    case event_mouse::mouse_double:
    case event_mouse::mouse_triple: {
      if (!left || target != owner) return false;
      if (v) v->mouse_capture = owner;
      if (e.flags & scrollbar_shift_key) {
        // The slider's middle jumps under the pointer.
        hot_part = part_slider;
        pressed = true;
        // With a slider of 16 and the pointer at 100, the grab is 8 and drag_to starts the slider
        // at 92. This path sends slider_drag straight away, without a slider_press.
        grab_offset = slider_length / 2;
        drag_to(v, owner, offset);
        return true;
      }
      int32_t under = hit_test_part(e.position);
      // A second press while one is held keeps the first hot part, though the part now under the
      // pointer still acts below.
      if (!pressed) {
        hot_part = under;
        pressed = true;
      }
      refresh(v, owner);
      press_part(v, owner, under, offset);
      return true;
    }
    case event_mouse::mouse_recheck: return true;
    default: return false;
  }
}

}  // namespace html
