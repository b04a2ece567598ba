// Dragging a scrollable element's content with the main button as on a touch screen: "swipe"
// pans while the button is held, announces a quick horizontal or vertical swipe over an element
// that cannot scroll that way (event 176, the reason a keypad direction: 4 left, 6 right, 8 up,
// 2 down) and lets a pan coast on release; "swipe-touch" keeps the same state and reacts to
// nothing.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"

namespace html::behavior {

namespace control_type {
constexpr int swipe = 19;
}

// One move: the previous position minus the new one (positive to the left or up) and the
// milliseconds since the previous sample.
struct swipe_sample {
  int32_t dx = 0, dy = 0, dt = 0;
};

class swipe_touch_ctl : public ctl {
public:
  static constexpr int swipe_event = 176;
  static constexpr int ring_size = 16;

  explicit swipe_touch_ctl(tool::chars name = tool::chars("swipe-touch")) : name(name) {}
  tool::string get_name() const override { return name; }
  int get_type() const override { return control_type::swipe; }
  element* get_target_element(element* e) override { return e; }

  // Starts a press at the position: the ring empties and the clock restarts.
  void begin_press(view* v, element* target, gool::point at);
  void add_sample(view* v, gool::point at);
  // The i-th newest sample, 0 the newest; i below the sample count.
  const swipe_sample& sample(int i) const { return samples[(newest + i) % ring_size]; }
  void pan(view* v, element* e, bool horizontal, bool vertical);
  // Posts event 176 when the samples make a swipe along an axis the element cannot scroll;
  // true when it did.
  bool detect_swipe(view* v, element* e, bool horizontal, bool vertical);
  // Pixels per millisecond over the newest three samples, each axis within [-3, 3].
  gool::pointf release_velocity() const;
  void finish(view* v, element* e);
  void end_press();

  bool pressed = false;
  bool panned = false;
  bool swiped = false;
  int32_t last_x = 0, last_y = 0;
  uint32_t last_time = 0;
  swipe_sample samples[ring_size];
  int newest = 0, oldest = 0;
  int sample_count = 0;
  bool ring_full = false;
  tool::handle<element> press_target;

protected:
  tool::string name;
};

class swipe_ctl : public swipe_touch_ctl {
public:
  explicit swipe_ctl(tool::chars name = tool::chars("swipe")) : swipe_touch_ctl(name) {}
  // Never takes the event: the element's other handlers see every one.
  bool on_mouse(view* v, element* e, event& ev) override;
};

class swipe_ctl_factory : public named_ctl_factory<swipe_ctl> {
  using named_ctl_factory::named_ctl_factory;
};
class swipe_touch_ctl_factory : public named_ctl_factory<swipe_touch_ctl> {
  using named_ctl_factory::named_ctl_factory;
};

// The maker of the "swipe" and "swipe-touch" rows.
void register_swipe_behaviors(const char* name);

}  // namespace html::behavior
