// The check tree: every option has a three-state check mark (unchecked, checked, incomplete);
// checking a node checks all below it, and each node reads what the options below it give.
// Trees come from documents and can be deep: the walks keep their own stacks, never the
// thread's.
#include <vector>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/tree_ctl.h"
#include "html/dom/element.h"
#include "html/dom/element_walker.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Which check states a group of options shows.
struct check_states_seen {
  bool unchecked = false, checked = false, incomplete = false;
  void add(int s) {
    unchecked |= s == tree_check::unchecked;
    checked |= s == tree_check::checked;
    incomplete |= s == tree_check::incomplete;
  }
  // Mixed when any is incomplete or both others show; unchecked when none was seen.
  int state() const {
    if (incomplete || (checked && unchecked)) return tree_check::incomplete;
    return checked ? tree_check::checked : tree_check::unchecked;
  }
};

// Counted by the node above it: an enabled OPTION. Other children, and all below them, are not.
bool counts_in_parent(view* v, element* e) { return e->tag_id() == tag::id_option && is_option(*v, e); }

// The node's state from its counted children's states.
int state_from_children(view* v, element* node) {
  check_states_seen seen;
  for (element* c = node->get_first_element_child(); c; c = c->get_next_element_sibling())
    if (counts_in_parent(v, c)) seen.add(read_check_state(c));
  return seen.state();
}

}  // namespace

int read_check_state(element* option) {
  if (option->state & state::incomplete) return tree_check::incomplete;
  return option->state & state::checked ? tree_check::checked : tree_check::unchecked;
}

void set_check_state(view* v, element* option, int s) {
  if (read_check_state(option) == s) return;
  if (v) v->refresh_element_area(option, {});
  uint64_t bits = option->state & ~uint64_t(state::checked | state::incomplete);
  if (s == tree_check::checked) bits = (bits | state::checked) & ~uint64_t(state::unchecked);
  else if (s == tree_check::incomplete) bits |= state::incomplete;
  option->state = bits;
  // Pending, not at once: checking a node changes every option below it, and the view restyles
  // them together.
  option->request_restyle(v);
}

int tree_checkmarks_ctl::recompute(view* v, element* e) {
  struct level {
    element* node;
    element* next;
    check_states_seen seen;
  };
  std::vector<level> stack;
  stack.push_back({e, e->get_first_element_child(), {}});
  for (;;) {
    level& top = stack.back();
    if (element* c = top.next) {
      top.next = c->get_next_element_sibling();
      // Disabled options, and option roles that are no OPTION, do not count.
      if (!counts_in_parent(v, c)) continue;
      if (is_node_option(c)) stack.push_back({c, c->get_first_element_child(), {}});
      else top.seen.add(read_check_state(c));
      continue;
    }
    int s = top.seen.state();
    element* done = top.node;
    stack.pop_back();
    if (stack.empty()) return s;
    set_check_state(v, done, s);
    stack.back().seen.add(s);
  }
}

void tree_checkmarks_ctl::toggle(view* v, element* list, element* e) {
  element* o = closest_inside(list, e, u"option");
  if (!o) return;
  int now = read_check_state(o) == tree_check::checked ? tree_check::unchecked : tree_check::checked;
  if (is_node_option(o)) {
    element_walker walk(nullptr, o);
    for (element* d = nullptr; walk.next(d) && d;)
      if (d != o && is_option(*v, d)) set_check_state(v, d, now);
  }
  set_check_state(v, o, now);
  // A node none of whose options count reads unchecked, whatever it was set to.
  if (is_node_option(o)) set_check_state(v, o, recompute(v, o));
  // The nodes above read their children as recompute does, so that a later one changes nothing;
  // above an option that its parent does not count, nothing depends on it.
  for (element* child = o; child->parent() && child->parent() != list && counts_in_parent(v, child); child = child->parent())
    if (element* node = child->parent(); is_node_option(node)) set_check_state(v, node, state_from_children(v, node));
  int reason = now == tree_check::checked ? select_reason::keyboard : select_reason::mouse;
  notify_changing(v, list, o, reason);
  notify_change(v, list, o, reason);
}

bool tree_checkmarks_ctl::attach(view* v, element* e) {
  attach_checked(v, e);
  recompute(v, e);
  return true;
}

bool tree_checkmarks_ctl::set_value(view* v, element* e, const tool::value& val) {
  bool was = notifying_;
  notifying_ = true;
  if (set_checked_value(v, e, val)) recompute(v, e);
  notifying_ = was;
  return true;
}

void tree_checkmarks_ctl::notify_change(view* v, element*, element* option, int reason) {
  if (!notifying_) post_behavior_event(v, option, behavior_code::change, reason, option, false);
}

bool tree_checkmarks_ctl::notify_changing(view* v, element* list, element* option, int reason) {
  return !notifying_ && send_behavior_event(v, list, behavior_code::changing, reason, option);
}

bool tree_checkmarks_ctl::on_event(view* v, element* e, event& ev) {
  if (!ev.is_sinking() && ev.get_type() == behavior_code::click) {
    toggle(v, e, ev.target.ptr());
    return true;
  }
  if (!ev.is_sinking() && ev.get_type() == behavior_code::content_change) recompute(v, e);
  return select_ctl::on_event(v, e, ev);
}

bool tree_checkmarks_ctl::on_key(view* v, element* e, event& ev) {
  if (!ev.is_sinking() && ev.get_type() == 0 && ev.get_key_code() == keys::space && current_.ptr()) {
    toggle(v, e, current_.ptr());
    return true;
  }
  return tree_view_ctl::on_key(v, e, ev);
}

bool tree_checkmarks_ctl::on_option_mouse(view* v, element* list, event& ev, element* item) {
  if (ev.get_type() == event_mouse::mouse_down && ev.get_buttons() == 1 && item->tag_id() == tag::id_option) {
    element* icon = ev.get_icon_element();
    bool hit = is_node_option(item) ? icon && icon == first_rendered_element(item) : icon == item;
    if (hit) {
      toggle(v, list, item);
      return true;
    }
  }
  return tree_view_ctl::on_option_mouse(v, list, ev, item);
}

}  // namespace html::behavior
