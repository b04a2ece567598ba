// Scroll event records and the reason word packed from their source and extra word.
#include "html/view/event_scroll.h"

#include "html/dom/element.h"

namespace html {

event_scroll::event_scroll(element* target, int code) : event(target, code) {}

event_scroll::event_scroll(const event_scroll& from) = default;

event_scroll::~event_scroll() { detach_script_proxy(); }

tool::handle<event> event_scroll::clone() const { return new event_scroll(*this); }

int event_scroll::get_reason() const {
  uint32_t high = uint32_t(source) & 0xFFFF;
  if (scroll_flag) high |= 0x8000;
  return int(high << 16 | (uint32_t(extra) & 0xFFFF));
}

}  // namespace html
