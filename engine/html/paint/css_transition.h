// The animator of CSS transitions: when a computed style with transitions replaces another,
// each transitioned property moves from its old to its new value over its own delay and
// duration with its own easing, written into the element's used style at every step. The
// per-property stepping rules are shared with keyframe animations.
#pragma once

#include <cstdint>

#include "gool/morphing_image.h"
#include "html/css/easing.h"
#include "html/css/transform.h"
#include "html/css/transition_def.h"
#include "html/paint/animation.h"
#include "tool/containers/dictionary.h"
#include "tool/value/value.h"

namespace html {

class css_std_property_animator : public animation {
public:
  // One transitioned property.
  struct property_ctx {
    uint32_t property = 0;
    int32_t duration = 0, delay = 0;
    int32_t elapsed = 0;
    bool done = false;
    ease::easing easing;
    tool::value from, current, to;
    // Only for "transform": the lists blend function by function.
    tool::handle<transforms> from_transforms, to_transforms, current_transforms;
  };
  using context_table = tool::dictionary<uint32_t, property_ctx>;
  // Which of a context's values to write into a style.
  enum value_slot : int { slot_from, slot_current, slot_to };
  // What writing a set of contexts' values does to a style: the change kind of going from
  // their start to their end values, and whether inherited values change. Measured once when
  // the contexts are set up, so that steps need no copy of the whole style to tell.
  struct change_measure {
    int kind = 0;
    bool inherited = false;
    // The change of going from one style to the other.
    static change_measure between(const style& from, const style& to);
  };

  css_std_property_animator(const style* old_style, const style* new_style);

  tool::chars get_type_name() const override { return tool::chars("html.css_std_property_animator"); }
  tool::chars get_name() const override { return tool::chars("transition"); }
  int event_code() const override { return 161; }
  bool is_css_animation() const override { return true; }
  // Sets up every property of the new style's transitions from the old style's values; the
  // first step's delay, 0 when there is nothing to transition.
  uint32_t start(view* v, element* e, const style* new_style, const style* old_style) override;
  // 16 while a property runs, else 0.
  uint32_t step(view* v, element* e, uint32_t now) override;
  // Asks for the final update of the largest change a step made.
  void stop(view* v, element* e) override;
  bool apply_to_style(view* v, element* e, style* s) override;
  gool::image* get_foreground_image() override;
  gool::image* get_background_image() override;
  int kind() const override { return property_animator; }
  // Turns the running transition toward a new style, each property going on from the value it
  // shows now; the longest delay + duration of the items.
  uint32_t retarget(view* v, element* e, const style* new_style, const style* old_style);

  // ---- Rules shared with keyframe animations (transition_steps.cpp) ----
  // Moves one property to elapsed time t: progress by delay, duration and easing, then the
  // value between from and to by the kind of the values; true when the value moved.
  static bool step_property(view* v, element* e, property_ctx& ctx, int32_t t);
  // The start and end values of ctx.property from two styles (current a copy of the start);
  // done when they are equal or cannot blend. fade_shadows lets a box shadow present on one
  // side only fade from or to a transparent copy.
  static void setup_values(view* v, element* e, property_ctx& ctx, const style& from, const style& to,
                           bool fade_shadows);
  // The end value of ctx.property in a style by the same rules; false when it cannot blend
  // from ctx's current value.
  static bool end_value(view* v, element* e, property_ctx& ctx, const style& to, tool::value& out,
                        tool::handle<transforms>& out_transforms);
  // Every context's value of the slot into the style, the last context first.
  static void apply_contexts(context_table& contexts, style* s, value_slot slot = slot_current);
  // The change of going from the contexts' start values to their end values over a style.
  static change_measure measure_change(context_table& contexts, const style& base);
  // Shows a step: makes the element's used style its private animated copy of the computed
  // style when it is not one yet (the whole chain writes into it), else writes the moved
  // contexts into it in place; then asks for no more than the measured change needs: a
  // repaint, layout work by kind, the children's styles when inherited values move. The kind.
  static int show_animated_style(view* v, element* e, context_table& contexts, const change_measure& change,
                                 bool moved);

  tool::handle<transition_def> definition;
  uint32_t current_time = 0;
  bool finished = false;
  int max_change_kind = 0;
  context_table contexts;
  change_measure change;
  tool::handle<gool::morphing_image> background_morph, foreground_morph;
  tool::handle<style> from_style, to_style;

private:
  void setup_property(view* v, element* e, const transition_item& item, const style& old_style,
                      const style& new_style);
};

}  // namespace html
