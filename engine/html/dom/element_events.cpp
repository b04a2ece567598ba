// The element's side of event routing: every group goes through the view's element hook, where
// listeners and behaviors see it. The element defaults of each group (keys, context menus,
// scrolling) join these bodies after the hook. Also the notifications that walk a subtree.
#include <unordered_set>
#include <utility>

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/scrollbar_indicator.h"
#include "html/view/view.h"

namespace html {

bool element::handle_key_event(view* v, event& e) { return v && handle_key_default(v, e); }
bool element::handle_command_event(view* v, event& e) { return v && v->on_element_event(this, e); }
bool element::handle_behavior_event(view* v, event& e) { return v && handle_click_default(v, e); }

bool element::handle_timer_event(view* v, uint64_t key, uint32_t kind) {
  // The deferred measurement ends once, by its own timer.
  if (key == view::deferred_measure_timer && kind == 1 && has_flag(flag::deferred_layout_pending)) {
    commit_height_change(v);
    return false;
  }
  if (kind == scrollbar_indicator::timer_kind &&
      (key == scrollbar_indicator::show_timer || key == scrollbar_indicator::hide_timer ||
       key == scrollbar_indicator::step_timer)) {
    if (!has_layout_data()) return false;
    tool::handle<layout_data> hold(layout.ptr());
    bool keep = false;
    for (scrollbar* bar : {layout->vscrollbar(), layout->hscrollbar()})
      if (bar) keep |= bar->on_timer(v, this, key);
    return keep;
  }
  return v->offer_timer_to_controls(this, key, kind);
}

void element::notify_resolution_change(view* v) {
  // Post-order on an explicit stack: an entry is expanded once, then finished after the
  // entries pushed above it.
  tool::array<std::pair<element_handle, bool>> stack;
  stack.push({element_handle(this), false});
  element_list children;
  std::unordered_set<const element*> seen;
  while (!stack.is_empty()) {
    auto [e, expanded] = stack.last();
    stack.remove(stack.length() - 1);
    if (expanded) {
      e->invalidate_style(v, false);
      continue;
    }
    stack.push({e, true});
    children.clear();
    e->collect_children_with_generated(children);
    seen.clear();
    for (const element_handle& c : children) seen.insert(c.ptr());
    for (size_t i = 0; i < e->children.length(); ++i) {
      node* n = e->children[i].ptr();
      if (n->is_element() && !seen.count(static_cast<element*>(n))) children.push(element_handle(static_cast<element*>(n)));
    }
    for (size_t i = children.length(); i-- > 0;) stack.push({children[i], false});
  }
}

}  // namespace html
