// The "video-coordinator" behavior: on an ancestor of several videos it takes over their
// presentation. A video inside it runs no repaint animation of its own; it reports each new
// frame ("videoframeready") and the coordinator repaints its whole element once a period for
// all of them, going idle when no frame arrives for eleven periods.
#pragma once

#include <cstdint>

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/paint/animation.h"

namespace html::behavior {

class video_coordinator_ctl;

// The coordinator's steps on the view's clock. The control owns it; the view holds it only
// while frames arrive, and a released control leaves it stepping nothing.
class video_coordinator_animation : public animation {
public:
  explicit video_coordinator_animation(video_coordinator_ctl* owner) : owner(owner) {}
  uint32_t start(view* v, element* e, const style*, const style*) override;
  uint32_t step(view* v, element* e, uint32_t now) override;
  void stop(view* v, element* e) override;
  video_coordinator_ctl* owner;
};

class video_coordinator_ctl : public ctl {
public:
  // The period without a usable rate, and at construction (30 frames per second).
  static constexpr int32_t fallback_period_ms = 32;
  static constexpr int32_t initial_period_ms = 33;
  // Steps without a frame after which the animation ends.
  static constexpr int32_t idle_steps_allowed = 10;
  // Behavior events only.
  static constexpr uint32_t video_coordinator_subscriptions = 0x100;

  video_coordinator_ctl();
  ~video_coordinator_ctl() override;

  tool::string get_name() const override { return tool::string("video-coordinator"); }
  // Reads "video-fps" (30 when absent).
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  // "videocoordinate" on its bubbling pass names this element as the video's coordinator;
  // "videoframeready" aimed at it starts the repaints.
  bool on_event(view* v, element* e, event& evt) override;
  void* get_passport(view* v, element* e) override;

  // The period of a rate: trunc(1000 / fps), at least 1 ms; 32 ms for a rate that is not
  // positive.
  static int32_t period_of(double fps);
  // One repaint when a frame is pending, else an idle step; 0 at the eleventh idle step,
  // which takes the animation off the view.
  uint32_t step_repaint(view* v, element* e);
  void on_stopped();

  view* view_ = nullptr;
  element* element_ = nullptr;
  bool animating = false;
  bool frame_pending = false;
  int32_t period_ms = initial_period_ms;
  int32_t idle_steps = 0;
  tool::handle<video_coordinator_animation> pacer;
};

class video_coordinator_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element*) override { return new video_coordinator_ctl(); }
};

}  // namespace html::behavior
