// Scroll events: the scroll command, the position it asks for or reports, the axis and who
// raised it. They never bubble.
#pragma once

#include "html/view/event.h"

namespace html {

class event_scroll : public event {
public:
  event_scroll(element* target, int code);
  ~event_scroll() override;

  const void* get_type_id() const override { return event_kind_id<event_scroll>(); }
  tool::chars get_type_name() const override { return tool::chars("html.event_scroll"); }
  tool::handle<event> clone() const override;
  int get_group() const override { return event_group::scroll; }
  // The source (bit 15 set for the vertical axis) in the high half, the extra word in the low.
  int get_reason() const override;
  bool does_bubble() const override { return false; }
  int get_scroll_command() const override { return scroll_command; }
  bool is_vertical_scroll() const override { return scroll_flag != 0; }

  // Commands: to the start or end, a step or a page forward or back, to the record's position;
  // the animated scroll's start and end, and the notice that the element scrolled.
  enum command_code : int32_t {
    to_start = 0, to_end = 1, step_forward = 2, step_back = 3, page_forward = 4, page_back = 5, to_position = 6,
    animation_start = 0xB, animation_end = 0xC, scrolled = 0xD,
  };
  // Sources: the window's own scroll bars, the keyboard, the view (an element's scrollbars
  // among it), the scroll animator, the wheel.
  enum source_code : int32_t { from_window_bars = 0, from_keyboard = 1, from_view = 2, from_animator = 3, from_wheel = 4 };
  int32_t scroll_command = 0;
  // 1 for the vertical axis.
  uint8_t scroll_flag = 0;
  int32_t position = 0;
  int32_t source = 0;
  // Low 16 bits used: the key code of a keyboard scroll.
  int32_t extra = 0;

protected:
  event_scroll(const event_scroll& from);
};

}  // namespace html
