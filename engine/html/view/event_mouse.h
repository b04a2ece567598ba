// Mouse events: positions in the element and in the view, the buttons word (the wheel delta for
// wheel events) and the elements and object the view's mouse handling attaches.
#pragma once

#include "html/view/event.h"

namespace html {

class event_mouse : public event {
public:
  // The hit-test event: handlers answer a window hit-test code in the data.
  static constexpr int type_hit_test = 4094;
  // The record codes: what the pointer did, the records the view synthesises (enter, leave,
  // idle, ticks, a drag passing in and out, triple click, out, over, drag request, click), and
  // the view's hover re-check.
  enum mouse_code : int {
    mouse_enter = 0, mouse_leave = 1, mouse_move = 2, mouse_up = 3, mouse_down = 4, mouse_double = 5,
    mouse_wheel = 6, mouse_tick = 7, mouse_idle = 8, mouse_drag_in = 0xA, mouse_drag_out = 0xB, mouse_triple = 15, mouse_out = 252, mouse_over = 253,
    mouse_drag = 254, mouse_click = 255, mouse_hit_test = type_hit_test, mouse_recheck = 0xFFF,
  };

  event_mouse(element* target, int code);
  ~event_mouse() override;

  const void* get_type_id() const override { return event_kind_id<event_mouse>(); }
  tool::chars get_type_name() const override { return tool::chars("html.event_mouse"); }
  tool::handle<event> clone() const override;
  int get_group() const override { return event_group::mouse; }

  gool::point get_position() const override { return position; }
  gool::point get_view_position() const override { return view_position; }
  void set_element_position(gool::point p) override { position = p; }
  uint32_t get_buttons() const override { return buttons; }
  int32_t get_button() const override;
  float get_wheel_delta() const override;
  tool::handle<tool::resource> get_mouse_object() const override { return mouse_object; }
  element* get_icon_element() const override { return mouse_element.ptr(); }
  int get_kind_number() const override { return 4; }
  bool get_mouse_extra(int32_t& out) const override;
  bool set_mouse_extra(int32_t v) override;
  bool is_for_element(const event_target*) const override { return true; }
  // The wheel movement of a wheel record, 120 a notch: x from the high half of the buttons
  // word, y from the low half, exchanged while Shift is held.
  static gool::point wheel_movement(const event& e);

  gool::point position;
  gool::point view_position;
  uint32_t buttons = 0;
  tool::handle<element> mouse_element;
  tool::handle<tool::resource> mouse_object;
  tool::handle<element> mouse_element_b;
  int32_t mouse_extra = 0;

protected:
  event_mouse(const event_mouse& from);
};

}  // namespace html
