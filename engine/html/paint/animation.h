// Everything that changes an element over time is an animation: the element keeps its running
// animations in a chain headed by its animations field, and the view steps them from one clock
// (view_animations.cpp). Subclasses say what they animate; the base animates nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "gool/geom.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/slice.h"

namespace gool {
class graphics;
class image;
}  // namespace gool

namespace html {

class element;
class style;
class view;

class animation : public tool::resource {
public:
  // Behavior event codes of the start and end notifications.
  static constexpr int animation_event = 0xA0;
  static constexpr int transition_event = 0xA1;

  using end_callback = std::function<void(view*, element*, animation*)>;

  tool::chars get_type_name() const override { return tool::chars("html.animation"); }

  virtual tool::chars get_name() const { return tool::chars("unknown"); }
  // The object that stands for the animation in scripts, or null.
  virtual tool::resource* get_script_asset() { return nullptr; }
  // Whether stop_stoppable_animations may end it.
  virtual bool is_stoppable(view*, element*) { return true; }
  virtual int event_code() const { return animation_event; }
  virtual bool is_css_animation() const { return false; }
  // Milliseconds until the first step; 0 when there is nothing to animate.
  virtual uint32_t start(view*, element*, const style* /*new_style*/, const style* /*old_style*/) { return 0; }
  // Advances to the view time now; milliseconds until the next step, 0 when finished.
  virtual uint32_t step(view*, element*, uint32_t /*now*/) { return 0; }
  // Ends the animation: its end callbacks run in the order they were added.
  virtual void stop(view* v, element* e);
  // Writes the current values into the element's used style; the base passes the call on.
  virtual bool apply_to_style(view* v, element* e, style* s);
  // Draws the whole element, or only its content pass, instead of the normal painting; true
  // when it did.
  virtual bool draw_hook(view*, gool::graphics*, element*, gool::point) { return false; }
  virtual bool draw_hook_outer(view*, gool::graphics*, element*, gool::point) { return false; }
  // Images that stand in for the element's foreground and background images, or null.
  virtual gool::image* get_foreground_image() { return nullptr; }
  virtual gool::image* get_background_image() { return nullptr; }

  // View time of the start, and of the next step that is due.
  uint32_t start_time = 0;
  uint32_t next_step_time = 0;
  tool::array<end_callback> end_callbacks;

  // The animators style changes start (made by the installed animator_factory).
  enum animator_kind : int { other = 0, effect_animator = 1, property_animator = 2, keyframes_animator = 3 };
  virtual int kind() const { return other; }
  tool::handle<animation> next;
};

}  // namespace html
