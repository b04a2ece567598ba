// Transition effects between two snapshots of an element: the element drawn before and after a
// style change (or a DOM change applied "animated"), then blended, slid, pushed or scrolled
// over its area for the effect's duration, and played back when the change is undone early.
#pragma once

#include <cstdint>
#include <functional>

#include "gool/bitmap.h"
#include "html/css/easing.h"
#include "html/paint/animation.h"
#include "html/style/animated_effect.h"

namespace html {

class effect_animator : public animation {
public:
  // The states: forward with the new style's effect, that one running back, forward with the
  // old style's effect (leaving the state that carries it), and that one running back.
  static constexpr int32_t undecided = INT32_MIN;
  enum : int32_t { forward = 0, backward = 1, leaving = 2, leaving_back = 3 };

  explicit effect_animator(int32_t initial_state = forward) : state(initial_state) {}

  tool::chars get_type_name() const override { return tool::chars("html.effect_animator"); }
  tool::chars get_name() const override { return tool::chars("effectAnimation"); }
  int kind() const override { return animation::effect_animator; }
  // Takes both snapshots; the first step's delay, 0 when there is nothing to show.
  uint32_t start(view* v, element* e, const style* new_style, const style* old_style) override;
  // 16 until the end time, then 0.
  uint32_t step(view* v, element* e, uint32_t now) override;
  bool draw_hook(view* v, gool::graphics* gx, element* e, gool::point origin) override {
    return render_transition_effect(v, gx, e, origin, 0);
  }
  bool draw_hook_outer(view* v, gool::graphics* gx, element* e, gool::point origin) override {
    return render_transition_effect(v, gx, e, origin, 1);
  }

  // Turns the running effect around when the element goes back to the style it came from;
  // false when it cannot.
  virtual bool reverse(view* v, element* e, const style* s);
  virtual bool show_old_state(view* v, element* e);
  virtual bool show_new_state(view* v, element* e);
  virtual bool has_explicit_effect() const { return false; }
  // Draws the frame due for the pass (0 the whole element, 1 its content); false when the
  // element paints normally.
  bool render_transition_effect(view* v, gool::graphics* gx, element* e, gool::point origin, int which_pass);

  tool::handle<animated_effect> effect;
  int32_t state;
  ease::easing easing;
  uint32_t duration = 0;
  uint8_t pass = 0;
  tool::handle<gool::bitmap> before, after;
  tool::handle<style> old_style, new_style;
  gool::rect area;
  uint32_t current_time = 0, end_time = 0;

protected:
  void capture(view* v, element* e);
};

// The variant that applies a DOM change between the two snapshots.
class effect_animator_worker : public effect_animator {
public:
  using change_function = std::function<bool(view*, element*)>;
  effect_animator_worker(change_function change, animated_effect* explicit_effect, int32_t initial_state)
      : effect_animator(initial_state), change(std::move(change)) {
    effect = explicit_effect;
  }
  bool reverse(view*, element*, const style*) override { return true; }
  bool show_old_state(view*, element*) override { return true; }
  bool show_new_state(view* v, element* e) override;
  bool has_explicit_effect() const override { return bool(effect); }

  change_function change;
};

// Applies the change to the element with a transition effect when the view allows effects and
// there is one (the explicit effect, else the element's style's); the worker started, or null
// when the change was applied at once.
tool::handle<effect_animator> update_element_animated(view* v, element* e, effect_animator_worker::change_function change,
                                                      animated_effect* explicit_effect, int32_t initial_state);

}  // namespace html
