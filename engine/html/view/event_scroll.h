// Scroll events: the scroll command and the position words of the scroll bar that sent it.
// They never bubble.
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
  // The position word (bit 15 set with the flag) in the high half, the second word in the low.
  int get_reason() const override;
  bool does_bubble() const override { return false; }
  int get_scroll_command() const override { return scroll_command; }
  bool get_scroll_flag() const override { return scroll_flag != 0; }

  int32_t scroll_command = 0;
  uint8_t scroll_flag = 0;
  int32_t position_word = 0;  // low 16 bits used
  int32_t second_word = 0;    // low 16 bits used

protected:
  event_scroll(const event_scroll& from);
};

}  // namespace html
