// The video coordinator: one repaint a period for all the videos inside it, idle without
// frames.
#include "html/behaviors/video_coordinator_ctl.h"

#include <algorithm>
#include <cmath>

#include "html/behaviors/numeric_setting.h"
#include "html/behaviors/video_ctl.h"
#include "html/dom/element.h"
#include "html/view/event.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// The element's whole visible area: its outline and wherever its painting reaches.
void refresh_visible_area(view* v, element* e) {
  gool::rect area = e->outline_box(v, 0);
  area.unite(e->ink_box(v));
  v->refresh_element_area(e, area);
}

}  // namespace

uint32_t video_coordinator_animation::start(view* v, element* e, const style*, const style*) {
  return owner ? owner->step_repaint(v, e) : 0;
}

uint32_t video_coordinator_animation::step(view* v, element* e, uint32_t) { return owner ? owner->step_repaint(v, e) : 0; }

void video_coordinator_animation::stop(view* v, element* e) {
  if (owner) owner->on_stopped();
  animation::stop(v, e);
}

video_coordinator_ctl::video_coordinator_ctl() : pacer(new video_coordinator_animation(this)) {
  subscriptions = video_coordinator_subscriptions;
}

video_coordinator_ctl::~video_coordinator_ctl() { pacer->owner = nullptr; }

int32_t video_coordinator_ctl::period_of(double fps) {
  if (!(fps > 0)) return fallback_period_ms;
  // Past 1000 frames a second the period would be 0 ms, which a step reads as finished; a rate
  // near 0 would overflow it.
  return int32_t(std::clamp(std::trunc(1000.0 / fps), 1.0, double(INT32_MAX)));
}

bool video_coordinator_ctl::attach(view* v, element* e) {
  view_ = v;
  element_ = e;
  double fps = 30;
  get_numeric_setting(e, "video-fps", fps);
  period_ms = period_of(fps);
  return true;
}

void video_coordinator_ctl::detach(view*, element*) {
  if (view_ && element_) view_->remove_animation(element_, pacer.ptr());
  view_ = nullptr;
  element_ = nullptr;
}

bool video_coordinator_ctl::on_event(view*, element* e, event& evt) {
  if (!view_ || e != element_) return false;
  // Matched with no phase or handled flag: on the bubbling pass, before an outer coordinator,
  // so that the nearest one answers.
  if (evt.get_code() == video_ctl::video_coordinate_event) {
    evt.set_source(element_);
    return true;
  }
  // Only when aimed at this element: an outer coordinator sees it on the way down.
  if (evt.get_type() == video_ctl::video_frame_ready_event && evt.target.ptr() == element_) {
    if (!animating) {
      animating = true;
      view_->start_element_animation(element_, pacer.ptr());
    }
    frame_pending = true;
    return true;
  }
  return false;
}

uint32_t video_coordinator_ctl::step_repaint(view* v, element* e) {
  if (frame_pending) {
    idle_steps = 0;
    frame_pending = false;
    refresh_visible_area(v, e);
    return uint32_t(period_ms);
  }
  if (++idle_steps <= idle_steps_allowed) return uint32_t(period_ms);
  idle_steps = 0;
  v->remove_animation(e, pacer.ptr());
  animating = false;
  return 0;
}

void video_coordinator_ctl::on_stopped() {
  idle_steps = 0;
  animating = false;
}

}  // namespace html::behavior
