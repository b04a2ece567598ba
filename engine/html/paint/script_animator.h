// An animation whose frames a script computes: every frame hands the eased progress to the
// step callback, which may end the animation by answering false. Bounded animations run their
// duration and always end with the eased value of 1; unbounded ones step with progress 0 until
// the callback declines.
#pragma once

#include <cstdint>
#include <functional>

#include "html/css/easing.h"
#include "html/paint/animation.h"

namespace html {

class script_animator : public animation {
public:
  using step_callback = std::function<bool(view*, element*, double)>;
  static constexpr int32_t unbounded = -1;
  static constexpr uint32_t default_frame_ms = 16;

  tool::chars get_type_name() const override { return tool::chars("html.script_animator"); }
  tool::chars get_name() const override { return tool::chars("scriptAnimation"); }
  bool is_stoppable(view*, element*) override { return has_duration(); }
  int event_code() const override { return animation_event; }
  // The first frame is drawn at once.
  uint32_t start(view* v, element* e, const style*, const style*) override { return step(v, e, start_time); }
  uint32_t step(view* v, element* e, uint32_t now) override;

  bool has_duration() const { return duration != unbounded; }
  // Frames per second as a frame interval: a rate of 0 or below keeps the default, and the
  // interval never reaches 0, which would read as the end.
  void set_frame_rate(int32_t fps);

  ease::easing easing;
  step_callback callback;
  int32_t duration = unbounded;
  int32_t frame_interval = -1;
};

}  // namespace html
