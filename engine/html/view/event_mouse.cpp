// Mouse event records: which button a press names and how far the wheel turned.
#include "html/view/event_mouse.h"

#include <utility>

#include "html/dom/element.h"

namespace html {

namespace {

// The types whose buttons word names the button that changed.
bool names_a_button(int type) {
  return (type >= 0 && type <= 5) || type == 7 || type == 15 || type == 255;
}

}  // namespace

event_mouse::event_mouse(element* target, int code) : event(target, code) {}

event_mouse::event_mouse(const event_mouse& from) = default;

event_mouse::~event_mouse() { detach_script_proxy(); }

tool::handle<event> event_mouse::clone() const { return new event_mouse(*this); }

int32_t event_mouse::get_button() const {
  if (!names_a_button(get_type())) return int32_t(0x80000000u);
  for (int bit = 0; bit < 8; ++bit)
    if (buttons & (1u << bit)) return bit + 1;
  return 0;
}

// 120 units make one notch of the wheel.
gool::point event_mouse::wheel_movement(const event& e) {
  uint32_t b = e.get_buttons();
  gool::point m{int16_t(b >> 16), int16_t(b & 0xFFFF)};
  if (e.flags & 0x2) std::swap(m.x, m.y);
  return m;
}

float event_mouse::get_wheel_delta() const { return float(int16_t(buttons & 0xFFFF)) / 120.0f; }

bool event_mouse::get_mouse_extra(int32_t& out) const {
  out = mouse_extra;
  return true;
}

bool event_mouse::set_mouse_extra(int32_t v) {
  mouse_extra = v;
  return true;
}

}  // namespace html
