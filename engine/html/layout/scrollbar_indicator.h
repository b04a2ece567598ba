// The scroll indicator: a thin overlay bar that takes no layout space, has no arrows, fades in
// after a short hover over it and out after a pause without one.
#pragma once

#include "html/layout/scrollbar.h"

namespace html {

class scrollbar_indicator : public scrollbar {
public:
  // Element timers of the owner: show after a hover, hide after a pause, one fade step.
  static constexpr uint64_t show_timer = 9, hide_timer = 8, step_timer = 3;
  // The kind the three timers are set with, so that the owner tells them from its controls'.
  static constexpr uint32_t timer_kind = 1;
  static constexpr uint32_t show_delay = 100, hide_delay = 2000, step_delay = 16;
  static constexpr int32_t fade_levels = 9;

  explicit scrollbar_indicator(bool is_vertical = true) : scrollbar(is_vertical) {}
  tool::chars get_type_name() const override { return tool::chars("html.scrollbar_indicator"); }

  bool on_mouse(view* v, element* owner, event_mouse& e) override;
  bool on_timer(view* v, element* owner, uint64_t id) override;
  void layout(view* v, element* owner) override;
  // Only the slider, growing across as the bar fades in.
  void draw(view* v, gool::graphics* gx, element* owner, const gool::rect& r, const gool::rect& corner) override;
  // Repaints the owner's layout parent, which the overlay may cover.
  void refresh(view* v, element* owner) override;
  int32_t get_vertical_thickness(view* v, element* owner) override;
  int32_t get_horizontal_thickness(view* v, element* owner) override;
  bool is_overlay() const override { return true; }
  void on_mouse_enter(view* v, element* owner) override;
  void on_mouse_leave(view* v, element* owner) override;

  bool hovered = false;
  // 0 hidden .. 9 fully shown, and the direction of the running fade.
  int32_t fade_level = 0;
  int32_t fade_step = 0;
};

}  // namespace html
