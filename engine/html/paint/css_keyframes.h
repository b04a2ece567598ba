// The animator of CSS keyframe animations: the keyframes named by "animation-name" walked
// segment by segment, each segment blending the properties of two keyframes with the rules of
// transitions, for the iterations and in the direction the style asks.
#pragma once

#include <cstdint>

#include "html/css/keyframes.h"
#include "html/paint/css_transition.h"
#include "tool/text/string.h"

namespace html {

class css_std_animate_animator : public animation {
public:
  tool::chars get_type_name() const override { return tool::chars("html.css_std_animation_animator"); }
  tool::chars get_name() const override { return tool::chars("animation"); }
  bool is_css_animation() const override { return true; }
  int kind() const override { return keyframes_animator; }
  // Finds the keyframes the new style names; the delay to the first step, 0 when there is
  // nothing to run. Played again, it starts over from the first segment.
  uint32_t start(view* v, element* e, const style* new_style, const style* old_style) override;
  // 16 while running, 0 once the last segment is done or the style names another animation.
  uint32_t step(view* v, element* e, uint32_t now) override;
  void stop(view* v, element* e) override;
  bool apply_to_style(view* v, element* e, style* s) override;
  // Sets the contexts up for the next segment; false when every segment is done.
  bool next_segment(view* v, element* e);

  uint32_t duration = 0, delay = 0;
  uint32_t current_time = 0, iteration_start = 0, segment_start = 0, segment_end = 0, delay_end = 0;
  // Counted in 64 bits: a large iteration count times the keyframes must not wrap.
  uint64_t segment_count = 0, total_segments = 0;
  // A negative iteration count ("infinite") runs until the style names another animation.
  bool infinite = false;
  int max_change_kind = 0;
  tool::string name;
  tool::handle<keyframes> frames;
  css_std_property_animator::context_table contexts;
  css_std_property_animator::change_measure change;
};

}  // namespace html
