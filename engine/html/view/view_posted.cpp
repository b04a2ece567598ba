// Work posted to a view from any thread and run later on the view's own thread: the event and
// functor queues, the one wait built on them, and the pending restyle root. The queues are taken
// whole under the view's lock and run outside it, so posted work may post again. An event that
// a user gesture posted is delivered as part of that gesture.
#include <processthreadsapi.h>

#include "html/dom/common_ancestors.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/posted_event.h"
#include "html/view/ui_call.h"
#include "html/view/user_gesture.h"
#include "html/view/view.h"
#include "tool/async/thread_slot.h"
#include "tool/time/ticks.h"

namespace html {

namespace {

constexpr int drain_passes = 32;

// The parent a climb from n goes on to: none past an element out of the document, as
// is_inside stops there.
const element* restyle_climb(const element* n) { return n && n->is_connected() ? n->parent() : nullptr; }

// 1 when the pending root lies inside e, -1 when e lies inside the root, 0 otherwise. Both
// climb at once, so the cost is the distance between them when one holds the other rather than
// the depth of the deeper, and e's climb stops at an element known to lie inside the root:
// requests going up or down a deep chain stay linear. What e's climb passed on its way into the
// root is remembered as inside it.
int restyle_nesting(const element* root, const element* e, std::unordered_set<const element*>& inside) {
  const element* up_root = restyle_climb(root);
  const element* up_e = restyle_climb(e);
  while (up_root || up_e) {
    if (up_root == e) return 1;
    if (up_e == root || (up_e && inside.count(up_e))) {
      for (const element* x = e; x != up_e; x = x->parent()) inside.insert(x);
      return -1;
    }
    up_root = restyle_climb(up_root);
    up_e = restyle_climb(up_e);
  }
  return 0;
}
constexpr uint64_t call_wait_ms = 20000;

}  // namespace

void view::schedule_idle_locked() {
  tool::auto_lock guard(lock);
  schedule_idle();
}

bool view::post_functor(tool::functor* f, bool only_once) { return post_functor_handle(tool::handle<tool::functor>(f), only_once); }

bool view::post_functor_handle(tool::handle<tool::functor>&& f, bool only_once) {
  {
    tool::auto_lock guard(lock);
    if (!destroying) {
      if (only_once) {
        for (const tool::handle<tool::functor>& queued : posted_functors) {
          if (queued == f) {
            schedule_idle();
            return false;
          }
        }
      }
      posted_functors.push(std::move(f));
      schedule_idle();
      return true;
    }
  }
  // Nothing drains the queue of a view being destroyed.
  f->drop();
  return false;
}

void view::drop_posted_functors() {
  tool::array<tool::handle<tool::functor>> dropped;
  {
    tool::auto_lock guard(lock);
    dropped = std::move(posted_functors);
  }
  for (tool::handle<tool::functor>& f : dropped) f->drop();
}

void view::call(std::function<void()> f, bool wait) {
  if (wait) {
    run_on_ui_thread(std::move(f));
    return;
  }
  post_functor_handle(tool::handle<tool::functor>(new tool::function_functor(std::move(f))), false);
}

bool view::is_ui_thread() const {
  // The calling thread's dispatcher, read without making one for a thread that has none.
  return TlsGetValue(tool::async::dispatcher_slot()) == dispatcher.ptr();
}

bool view::wait_for_call(ui_call* c) {
  tool::handle<ui_call> held(c);
  // The limit counts from the call, before the view's thread can see the work.
  uint64_t start = tool::ticks_ms();
  post_functor(c, false);
  for (;;) {
    // Woken as soon as the call settles; the limit is checked each millisecond meanwhile.
    switch (c->wait_settled(1)) {
      case ui_call::state::done: return true;
      case ui_call::state::dropped:
      case ui_call::state::cancelled: return false;
      default: break;
    }
    if (tool::ticks_ms() - start > call_wait_ms) {
      c->give_up();
      // Work that ended in the meantime still counts.
      return c->get_state() == ui_call::state::done;
    }
  }
}

namespace {

// During the animation step an animation-end record waits for the step to end.
bool waits_for_animation_step(const event& e) {
  return e.get_group() == event_group::behavior && e.code == event_behavior::type_animation &&
         static_cast<const event_behavior&>(e).reason == 0;
}

}  // namespace

void view::run_task(event& e) {
  element* target = e.target.ptr();
  if (e.get_group() == event_group::behavior && static_cast<event_behavior&>(e).mark) {
    if (target) target->handle_size_event(this, e);
    return;
  }
  run_script_task(e);
}

void view::drain_posted(bool requeue) {
  tool::handle<view> keep(this);
  for (int pass = 0; pass < drain_passes; ++pass) {
    tool::array<tool::handle<event>> events;
    tool::array<tool::handle<tool::functor>> functors;
    {
      tool::auto_lock guard(lock);
      events = std::move(posted_events);
      functors = std::move(posted_functors);
    }
    if (events.is_empty() && functors.is_empty()) return;
    for (tool::handle<event>& e : events) {
      if (stepping && waits_for_animation_step(*e)) {
        tool::auto_lock guard(lock);
        posted_events.push(e);
        continue;
      }
      user_gesture_scope gesture(this, e->is_posted() && static_cast<posted_event&>(*e).during_gesture);
      run_task(*e);
    }
    if (destroying) {
      for (tool::handle<tool::functor>& f : functors) f->drop();
      continue;
    }
    for (tool::handle<tool::functor>& f : functors) {
      if (f->invoke() || !requeue) continue;
      tool::auto_lock guard(lock);
      if (posted_functors.is_empty()) schedule_idle();
      posted_functors.push(f);
    }
  }
}

bool view::request_restyle(element* e) {
  if (!e) return false;
  element* root = restyle_root.ptr();
  if (!root || restyle_inside_removals != removal_count) {
    restyle_inside.clear();
    restyle_inside_removals = removal_count;
  }
  if (!root) {
    restyle_root = e;
    schedule_idle_locked();
  } else if (root != e && !restyle_inside.count(e)) {
    int nesting = restyle_nesting(root, e, restyle_inside);
    if (nesting == 1) {
      restyle_root = e;
    } else if (nesting == 0) {
      // Two pending subtrees apart: the pass starts where both lie.
      if (element* both = common_parent_ancestor(root, e)) restyle_root = both;
    }
  }
  return drop_subtree_styles(e);
}

}  // namespace html
