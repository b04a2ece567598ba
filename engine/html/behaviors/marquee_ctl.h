// The "marquee" behavior: the element's content scrolls a pixel a step along one axis, in one
// of three styles, a number of passes; the pointer over the element steers it (the outer
// eighths fast, the middle quarter paused). "sticky-scroll" is accepted and makes nothing.
#pragma once

#include <cstdint>

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/paint/animation.h"

namespace html::behavior {

class marquee_ctl;

// The marquee's steps on the view's animation timer. The control owns it; the view holds it
// only while it runs, and a detached control leaves it stepping nothing.
class marquee_animation : public animation {
public:
  explicit marquee_animation(marquee_ctl* owner) : owner(owner) {}
  tool::chars get_name() const override { return tool::chars("marquee"); }
  bool is_stoppable(view*, element*) override;
  uint32_t start(view* v, element* e, const style*, const style*) override;
  uint32_t step(view* v, element* e, uint32_t now) override;
  marquee_ctl* owner;
};

class marquee_ctl : public ctl {
public:
  static constexpr int32_t not_set = int32_t(0x80000000u);
  static constexpr int32_t not_steering = 255;
  enum marquee_style : int32_t { style_scroll = 0, style_slide = 1, style_alternate = 2 };
  // Passes of a marquee whose play count is not set.
  static constexpr int32_t default_passes = 100;

  marquee_ctl();
  ~marquee_ctl() override;
  tool::string get_name() const override { return tool::string("marquee"); }
  int get_type() const override { return 1; }
  element* get_target_element(element*) override { return element_.ptr(); }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  // Draws nothing; a marquee with passes to play queues its start.
  bool draw_content(view* v, gool::graphics* g, element* e, gool::point at) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  void configure(view* v, element* e);
  // Moves a pixel; the milliseconds to the next step, 0 when the marquee has finished.
  uint32_t step(view* v, element* e);
  // The queued start: the element's view runs the animation unless it already does.
  bool start_animation(view* v);
  bool is_running() const;

  tool::handle<element> element_;
  bool horizontal = true;
  int32_t direction_override = not_steering;
  bool forward = true;
  int32_t speed = not_set;
  int32_t speed_override = not_set;
  int32_t play_count = not_set;
  int32_t passes = 0;
  int32_t scroll_style = not_set;
  tool::handle<marquee_animation> animation_;
};

class marquee_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element*) override { return new marquee_ctl(); }
};
// Accepts the name and makes no control.
class sticky_scroll_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element*) override { return nullptr; }
};

// The maker of the "sticky-scroll" and "marquee" rows.
void register_marquee_behaviors(const char* name);

}  // namespace html::behavior
