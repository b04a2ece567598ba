// The scroll indicator's own layout (slider only, over the whole length), its thickness from
// the "base" part, and the fade driven by the owner's element timers.
#include "html/layout/scrollbar_indicator.h"

#include <algorithm>
#include <winuser.h>

#include "html/dom/element.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html {

namespace {

// A size of the "base" part with the system scrollbar size as default and reference.
int32_t indicator_base_size(view* v, element* owner, const style* base, bool vertical) {
  const int32_t system = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
  if (!base) return system;
  const length& l = vertical ? base->width : base->height;
  if (l.is_undefined() || l.is_keyword(length::kw_auto)) return system;
  return layout_pixels(v, owner, l, {system, system}, vertical);
}

}  // namespace

// With both arrow lengths at zero, position_to_offset and the hit test work over the whole length
// of the bar.
void scrollbar_indicator::layout(view* v, element* owner) {
  update_styles(v, owner);
  const int32_t length = along(), thick = across();
  track_offset = slider_length = free_length = slider_start = prev_length = next_length = 0;
  if (minimum >= maximum) return;
  free_length = length - thick;
  // A page of 10 in 0..100 on a bar of 200 gives 20. Without a styled minimum the slider is at
  // least as long as the bar is thick.
  int64_t slider = int64_t(length) * page / (int64_t(maximum) - minimum);
  slider = std::max<int64_t>(slider, get_min_slider_length(v, owner, thick));
  slider = std::max<int64_t>(slider, thick / 2);
  // A slider exactly as long as the bar is kept: a page of 100 in 0..100 fills the bar from offset
  // 0.
  if (slider > length) {
    slider_length = 0;
    slider_start = thick;
    return;
  }
  slider_length = int32_t(slider);
  slider_start = position_to_offset(get_position());
}

void scrollbar_indicator::refresh(view* v, element* owner) {
  // Styles are resolved before the repaint is asked for, so that it shows the current state.
  update_styles(v, owner);
  if (!v || !owner) return;
  if (element* up = owner->get_layout_parent()) v->refresh_element_area(up, {});
}

// Reads the base style as last resolved and doesn't resolve it itself; before the first
// update_styles it is empty and the system size is used.
int32_t scrollbar_indicator::get_vertical_thickness(view* v, element* owner) {
  return indicator_base_size(v, owner, part_style(part_base), true);
}

int32_t scrollbar_indicator::get_horizontal_thickness(view* v, element* owner) {
  return indicator_base_size(v, owner, part_style(part_base), false);
}

bool scrollbar_indicator::on_mouse(view* v, element* owner, event_mouse& e) {
  // The base class goes first because the timers below depend on the hot_part it updates.
  bool handled = scrollbar::on_mouse(v, owner, e);
  const int code = e.get_code() & (event::type_mask | event::sinking);
  if (!v || !owner) return handled;
  if (hot_part != part_base) {
    // Set on moves over a bar already showing too; on_timer ignores it unless the level is 0.
    if (code == (event::sinking | event_mouse::mouse_move)) v->set_element_timer(owner, show_delay, show_timer, timer_kind);
  } else if (code == (event::sinking | event_mouse::mouse_idle) && fade_level > 0) {
    v->set_element_timer(owner, hide_delay, hide_timer, timer_kind);
  }
  return handled;
}

void scrollbar_indicator::on_mouse_enter(view* v, element* owner) {
  hovered = true;
  refresh(v, owner);
}

void scrollbar_indicator::on_mouse_leave(view* v, element* owner) {
  hovered = false;
  // A held bar doesn't start to hide, so dragging the slider off the bar keeps it in view.
  if (!pressed && fade_level > 0 && v && owner) v->set_element_timer(owner, hide_delay, hide_timer, timer_kind);
  refresh(v, owner);
}

// The result is true only while a running fade has steps left. The show and hide timers merely
// start the step timer, which does the fading.
bool scrollbar_indicator::on_timer(view* v, element* owner, uint64_t id) {
  auto start_steps = [&] {
    if (v && owner) v->set_element_timer(owner, step_delay, step_timer, timer_kind);
  };
  switch (id) {
    case show_timer:
      // The pointer must still be on a part when the delay ends, so a quick pass over the bar
      // doesn't show it.
      if (fade_level == 0 && hot_part != part_base) {
        start_steps();
        // Starts at 1 because the step case ignores level 0. Eight steps then lead to 9.
        fade_level = 1;
        fade_step = 1;
        refresh(v, owner);
      }
      return false;
    case hide_timer:
      if (fade_level >= 1) {
        fade_step = -1;
        // Hiding starts from the full level even if the fade-in was not finished, and takes nine
        // steps from 9 to 0.
        fade_level = fade_levels;
        start_steps();
        refresh(v, owner);
      }
      return false;
    case step_timer: {
      // The fade stops at either end, so the level never leaves 0..9.
      bool more = false;
      if (fade_level >= 1 && fade_level <= fade_levels && fade_step != 0) {
        fade_level = std::clamp(fade_level + fade_step, 0, fade_levels);
        more = fade_level > 0 && fade_level < fade_levels;
      }
      // With the direction cleared, a late step timer leaves the level alone.
      if (!more) fade_step = 0;
      refresh(v, owner);
      return more;
    }
    default: return false;
  }
}

}  // namespace html
