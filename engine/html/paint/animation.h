// An animator running on an element. An element's animators form a chain through their next
// links, headed by the element's animations field.
#pragma once

#include <cstdint>

#include "tool/resource.h"

namespace gool {
class image;
}

namespace html {

class element;
class style;
class view;

class animation : public tool::resource {
public:
  // ---- What the animators answer and the stepping calls (bases do nothing) ----
  virtual const char* get_name() const { return "unknown"; }
  virtual bool is_stoppable(view*, element*) { return true; }
  // The behavior event code of the start and end notifications.
  virtual int event_code() const { return 160; }
  virtual bool is_css_animation() const { return false; }
  // Milliseconds until the first step; 0 when there is nothing to animate.
  virtual uint32_t start(view*, element*, const style* /*new_style*/, const style* /*old_style*/) { return 0; }
  // Advances to the view time now; milliseconds until the next step, 0 when finished.
  virtual uint32_t step(view*, element*, uint32_t /*now*/) { return 0; }
  virtual void stop(view*, element*) {}
  // Writes the current values into the element's used style, then the rest of the chain does.
  virtual bool apply_to_style(view* v, element* e, style* s) { return next ? next->apply_to_style(v, e, s) : false; }
  // Images that replace the element's foreground or background image while the animation runs.
  virtual gool::image* get_foreground_image(view* v, element* e) { return next ? next->get_foreground_image(v, e) : nullptr; }
  virtual gool::image* get_background_image(view* v, element* e) { return next ? next->get_background_image(v, e) : nullptr; }
  // The view time of the start, set just before start.
  uint32_t start_time = 0;

  // The animators style changes start (made by the installed animator_factory).
  enum animator_kind : int { other = 0, effect_animator = 1, property_animator = 2, keyframes_animator = 3 };
  virtual int kind() const { return other; }
  tool::handle<animation> next;
};

}  // namespace html
