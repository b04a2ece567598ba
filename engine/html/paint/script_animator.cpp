// Frames of script-driven animations.
#include "html/paint/script_animator.h"

#include <algorithm>

namespace html {

uint32_t script_animator::step(view* v, element* e, uint32_t now) {
  double progress = 0.0;
  bool finishing = false;
  if (has_duration()) {
    // A negative duration is over before it starts, like a zero one.
    int64_t elapsed = int64_t(uint32_t(now - start_time));
    finishing = elapsed >= int64_t(duration);
    progress = finishing ? 1.0 : double(elapsed) / double(duration);
  }
  progress = easing.at(float(progress));
  if (!callback) return 0;
  bool more = callback(v, e, progress);
  if (finishing || !more) return 0;
  return frame_interval < 0 ? default_frame_ms : uint32_t(frame_interval);
}

void script_animator::set_frame_rate(int32_t fps) {
  if (fps > 0) frame_interval = std::max<int32_t>(1, 1000 / fps);
}

}  // namespace html
