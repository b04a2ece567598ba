// The view's entry points of animated scrolling: one scroll animator per element, reused by
// every further request, whose axis modes, targets and velocities the requests set.
#include "html/dom/element.h"
#include "html/layout/scroll_animator.h"
#include "html/view/view.h"

namespace html {

namespace {

// The running animator, or a new one left in made for the caller to start once set up.
scroll_animator* scroll_animator_for(element* e, tool::handle<scroll_animator>& made) {
  if (scroll_animator* running = e->find_scroll_animator()) return running;
  made = new scroll_animator();
  return made.ptr();
}

bool is_elastic_scroll_source(int source) { return source == 2 || source == 3 || source == 5; }

}  // namespace

void view::smooth_scroll_axis_to(element* e, int axis, int to) {
  if (!e) return;
  tool::handle<scroll_animator> made;
  scroll_animator* s = scroll_animator_for(e, made);
  s->target[axis] = to;
  s->mode[axis] = scroll_animator::to_target;
  if (made) start_element_animation(e, made.ptr());
}

void view::start_inertial_scroll(element* e, int axis, float velocity, int source) {
  if (!e) return;
  tool::handle<scroll_animator> made;
  scroll_animator* s = scroll_animator_for(e, made);
  bool elastic = is_elastic_scroll_source(source);
  s->mode[axis] = scroll_animator::fling;
  s->elastic = elastic;
  s->decay = elastic ? 0.97f : 0.86f;
  s->velocity[axis] = elastic ? velocity : velocity / 24.0f;
  if (made) start_element_animation(e, made.ptr());
}

}  // namespace html
