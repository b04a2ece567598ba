// Touch and touchpad gesture records: which gesture and step, where, how far it moved and how
// fast, the zoom and rotation of a pinch, the device, and the gestures the handlers of a start
// accepted (0x1 horizontal and 0x2 vertical panning; the window reads 0xC as zooming).
#pragma once

#include "html/view/event.h"

namespace html {

struct float_pair {
  float x = 0, y = 0;
};

// One step of a gesture as its source reports it.
struct gesture_step {
  int code = 0;  // event_gesture::gesture_code
  uint8_t flags = 1;
  float_pair movement;  // 1/96 inch
  float_pair velocity;
  float zoom = 0;
  float rotation = 0;
};

class event_gesture : public event {
public:
  enum gesture_code : int { gesture_start = 0, gesture_end = 1, gesture_press = 2, gesture_pan = 3, gesture_swipe = 4,
                            gesture_pinch = 5 };
  static constexpr uint8_t accepts_horizontal_pan = 0x1, accepts_vertical_pan = 0x2, accepts_zoom = 0xC;

  event_gesture(element* target, int code);
  ~event_gesture() override;

  const void* get_type_id() const override { return event_kind_id<event_gesture>(); }
  tool::chars get_type_name() const override { return tool::chars("html.event_gesture"); }
  tool::handle<event> clone() const override;
  int get_group() const override { return event_group::gesture; }
  gool::point get_position() const override { return position; }
  gool::point get_view_position() const override { return view_position; }
  void set_element_position(gool::point p) override { position = p; }
  // The pointer type the gesture came from: 2 touch, 5 touchpad, 0 the view's press timer.
  int get_kind_number() const override { return int(device_kind); }
  // The movement in 1/96 inch, and the velocity in device pixels a second.
  float_pair gesture_delta() const { return delta; }
  float_pair gesture_velocity() const { return velocity; }

  tool::handle<element> related;
  uint32_t device_kind = 0;
  uint8_t accepted = 0;
  gool::point position;
  gool::point view_position;
  int32_t gesture_kind = 0;
  uint8_t step_flags = 1;
  float_pair delta;
  float_pair velocity;
  float zoom = 0;
  float rotation = 0;

protected:
  // A clone starts without the related element and without accepted gestures.
  event_gesture(const event_gesture& from);
};

}  // namespace html
