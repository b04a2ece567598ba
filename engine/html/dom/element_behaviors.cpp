// The element's behavior chain: linking and unlinking behaviors and the lookups over them. Every
// walk holds a reference on the behavior being asked and on the next one, so that a behavior may
// detach itself while it is asked.
#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/dom/element.h"
#include "html/view/debug_printf.h"
#include "html/view/view.h"

namespace html {

bool visit_behaviors(const tool::handle<ctl>& head, tool::function_ref<bool(ctl*)> visitor) {
  for (tool::handle<ctl> b = head; b;) {
    tool::handle<ctl> next = b->next;
    if (visitor(b.ptr())) return true;
    b = std::move(next);
  }
  return false;
}

namespace {

// Unlinks b from the chain that starts at head, keeping the order of the others; b keeps its
// next link. False when b is not in the chain.
bool unlink(tool::handle<ctl>& head, ctl* b) {
  for (tool::handle<ctl>* link = &head; *link; link = &(*link)->next)
    if (link->ptr() == b) {
      *link = b->next;
      return true;
    }
  return false;
}

}  // namespace

bool element::attach_named_behavior(view* v, tool::chars name) {
  return attach_behavior_by_name(v, create_behavior(v, this, name));
}

bool element::attach_behavior_by_name(view* v, const tool::handle<ctl>& created) {
  if (!created) return false;
  // A secondary control goes behind a primary head; everything else goes first.
  if (!created->is_secondary() || !behaviors || behaviors->is_secondary()) {
    created->next = behaviors;
    behaviors = created;
  } else {
    created->next = behaviors->next;
    behaviors->next = created;
  }
  if (created->attach(v, this)) return true;
  detach_behavior(v, created.ptr());
  if (is_visible(v))
    debug_printf(debug_source::dom, debug_severity::error,
                 "Creation of behavior %s was rejected by <%S> element. Wrong DOM model.\n", created->get_name().c_str(),
                 get_short_selector().c_str());
  return false;
}

void element::attach_behavior(view* v, ctl* b) {
  tool::handle<ctl> keep(b);
  tool::handle<ctl>* link = &behaviors;
  for (; *link; link = &(*link)->next)
    if (link->ptr() == b) return;
  b->next = nullptr;
  *link = b;
  b->attach(v, this);
}

void element::detach_behavior(view* v, ctl* b) {
  tool::handle<ctl> keep(b);
  if (unlink(behaviors, b)) b->detach(v, this);
}

void element::detach_behavior_by_name(view* v, tool::chars name) {
  tool::handle<ctl> target;
  visit_behaviors(behaviors, [&](ctl* b) {
    if (b->is_permanent() || !(b->get_name().to_slice() == name)) return false;
    target = b;
    return true;
  });
  if (target) detach_behavior(v, target.ptr());
}

void element::detach_all_behaviors(view* v) {
  tool::handle<ctl> former = std::move(behaviors);
  visit_behaviors(former, [&](ctl* b) {
    b->detach(v, this);
    return false;
  });
}

ctl* element::find_behavior(tool::chars name) const {
  ctl* found = nullptr;
  visit_behaviors(behaviors, [&](ctl* b) {
    if (b->get_name().to_slice() == name) found = b;
    return found != nullptr;
  });
  return found;
}

selection_ctx* element::find_selection_context() {
  selection_ctx* found = nullptr;
  for (element* e = this; e && !found; e = e->parent())
    visit_behaviors(e->behaviors, [&](ctl* b) { return (found = b->get_selection_ctx()) != nullptr; });
  return found;
}

bool element::behavior_caret_rect(view* v, gool::rect& out) {
  return visit_behaviors(behaviors, [&](ctl* b) { return b->get_caret_rect(v, this, out); });
}

bool element::accepts_text_input() const {
  return visit_behaviors(behaviors, [](ctl* b) { return b->get_text_input_kind() != 0; });
}

bool element::get_text_input_scope(view* v, tool::ustring& out) {
  get_style(v);
  return visit_behaviors(behaviors, [&](ctl* b) { return b->get_text_input_scope(this, out); });
}

void element::on_data_requested(view* v, request* r) {
  if (!v) return;
  tool::array<element_handle> chain;
  for (element* e = this; e; e = e->parent()) chain.push(e);
  for (size_t i = chain.length(); i-- > 0;) v->notify_data_requested(chain[i].ptr(), r);
}

}  // namespace html
