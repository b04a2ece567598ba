// The calendar's keys, mouse and wheel, mapped onto the current view: arrows move by cells (a
// row up and down), Page Up and Down page by periods (with Shift by the larger one), Home and
// End go to the period's ends, Enter zooms in; the main button selects as it moves and clicks
// on release, and the wheel moves by rows over the grid and pages over the caption.
#include "html/behaviors/calendar_ctl.h"
#include "html/behaviors/control_keys.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/view/event.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int calendar_main_button = 1;

}  // namespace

bool calendar_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.get_type() != 0 || !current()) return false;
  time_view* view_shown = current();
  bool large = (ev.get_flags() & keys::shift) != 0;
  const int reason = calendar_reason::keyboard;
  switch (ev.get_key_code()) {
    case keys::enter:
    case keys::keypad_enter:
      if (mode_ == calendar_mode::days) return false;
      zoom_in(v, e);
      return true;
    case keys::right: view_shown->move_by(v, e, 1, reason); return true;
    case keys::left: view_shown->move_by(v, e, -1, reason); return true;
    case keys::down: view_shown->move_by(v, e, view_shown->row_length(), reason); return true;
    case keys::up: view_shown->move_by(v, e, -view_shown->row_length(), reason); return true;
    case keys::page_up: large ? view_shown->step_large(v, e, -1, reason) : view_shown->step(v, e, -1, reason); return true;
    case keys::page_down: large ? view_shown->step_large(v, e, 1, reason) : view_shown->step(v, e, 1, reason); return true;
    case keys::home: view_shown->select_first(v, e, reason); return true;
    case keys::end: view_shown->select_last(v, e, reason); return true;
    default: return false;
  }
}

bool calendar_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking() || !current()) return false;
  element* cell = cell_at(e, ev.target.ptr());
  switch (ev.get_type()) {
    case event_mouse::mouse_down:
      v->set_focus_guarded(e, event_focus::by_mouse, false);
      pressed_ = true;
      [[fallthrough]];
    case event_mouse::mouse_move:
      if (!cell || !pressed_ || !(ev.get_buttons() & calendar_main_button)) return false;
      current()->on_press(v, e, cell, calendar_reason::silent);
      return true;
    case event_mouse::mouse_up:
      if (!pressed_) return false;
      [[fallthrough]];
    case event_mouse::mouse_double: {
      if (ev.get_button() != calendar_main_button) return false;
      pressed_ = false;
      element* target = ev.target.ptr();
      if (!cell && target && target->has_class(u"today")) {
        calendar_date d{0, 0, 0, zone_offset_};
        d.set_today();
        date = d;
        current()->refresh(v, e, date);
        current()->select_date(v, e, date, calendar_reason::stepping);
        return true;
      }
      return cell && current()->on_click(v, e, cell, ev, calendar_reason::click);
    }
    case event_mouse::mouse_wheel: {
      if (!cell) return false;
      float delta = ev.get_wheel_delta();
      if (cell->tag_id() != tag::id_caption) {
        int n = current()->row_length();
        current()->move_by(v, e, delta < 0 ? n : -n, calendar_reason::stepping);
      } else {
        int direction = int(delta) == 0 ? 1 : int(delta);
        element* target = ev.target.ptr();
        if (target && target->has_class(u"month")) current()->step(v, e, direction, calendar_reason::stepping);
        else current()->step_large(v, e, direction, calendar_reason::stepping);
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace html::behavior
