// The element's defaults for behavior records once the tree routed them: context menus named by
// the style, popup close requests and dismissals, the remembered emptiness of a value that
// editors change, the records queued for direct delivery (a deferred focus), and the offer of a
// record to every element of a subtree.
#include <algorithm>
#include <unordered_set>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html {

namespace {

enum click_default_code : int {
  click_change = 2, click_popup_dismissed = 9, click_context_menu = 0x10, click_popup_close_request = 0x9E,
  click_popup_press = 0xB9,
};
constexpr int click_direct_focus = 2;

// The style's context menu: none suppresses it, a selector names an element of the document, a
// URL a menu document. True when the record found its menu (or was told there is none).
bool click_context_menu_default(element* e, view* v, event& rec) {
  const style* s = e->get_style(v);
  if (!s) return false;
  if (s->context_menu_selector == "none") {
    rec.code = click_context_menu | event::handled;
    return true;
  }
  if (!s->context_menu_selector.is_empty()) {
    if (e->has_state(state::owns_popup)) return true;
    tool::chars selector = s->context_menu_selector.to_slice();
    tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(selector.start), selector.length));
    element* menu = select_first(v, e->get_owner_document(), text.to_slice(), false, false);
    if (!menu) return false;
    if (!rec.get_source()) rec.set_source(menu);
    rec.code = click_context_menu | event::handled;
    return true;
  }
  if (!s->context_menu_url.is_empty()) {
    if (e->has_state(state::owns_popup)) return true;
    return e->get_context_menu(v, s->context_menu_url.to_slice(), rec) != nullptr;
  }
  return false;
}

// Empty as the first control that knows says, else when every child node is blank.
bool click_value_is_empty(const element* e) {
  int known = -1;
  visit_behaviors(e->behaviors, [&](ctl* b) {
    known = b->is_empty(e);
    return known >= 0;
  });
  if (known >= 0) return known != 0;
  for (const node_handle& n : e->children)
    if (!n->is_blank()) return false;
  return true;
}

// A change may flip the value between empty and not: emptiness selectors restyle when it did.
void click_note_emptiness(element* e, view* v) {
  bool empty = click_value_is_empty(e);
  uint32_t now = empty ? flag::value_known_empty : flag::value_known_filled;
  if ((e->internal_flags & (flag::value_known_empty | flag::value_known_filled)) == now) return;
  e->internal_flags = (e->internal_flags & ~(flag::value_known_empty | flag::value_known_filled)) | now;
  if (v) v->request_update(e, update_queue::restyle);
}

}  // namespace

bool element::handle_click_default(view* v, event& e) {
  element_handle hold(this);
  int word = e.code & ~event::code_bit_17;
  bool answer = false;
  if ((word & ~event::handled) == click_context_menu && !e.is_sinking())
    answer = click_context_menu_default(this, v, e);
  else if (word == click_popup_close_request && e.target.ptr() == this && has_state(state::popup)) {
    v->close_popup(this, false);
    answer = true;
  }
  if ((word & ~event::handled) == click_change && e.target.ptr() == this) click_note_emptiness(this, v);
  bool taken = v->handle_behavior_event(this, e);
  if ((word & ~(event::handled | event::sinking)) == click_popup_dismissed && e.target.ptr() == this)
    clear_state(v, state::owns_popup);
  if (!taken && (word & ~event::handled) == click_popup_press) {
    if (element* t = e.target.ptr()) v->close_popups_inside(t);
    return true;
  }
  return taken || answer;
}

void element::activate_children(element_list& stack) const {
  size_t from = stack.length();
  collect_children_with_generated(stack);
  for (const node_handle& n : children)
    if (n->is_element()) stack.push(element_handle(static_cast<element*>(n.ptr())));
  std::reverse(stack.begin() + from, stack.end());
}

bool element::handle_activate_chain(view* v, event& e) {
  // A DOM child may be a layout child of a wrapper below too: each element hears it once.
  std::unordered_set<const element*> visited;
  element_list stack;
  stack.push(element_handle(this));
  while (!stack.is_empty()) {
    element_handle x = stack.pop();
    if (!visited.insert(x.ptr()).second) continue;
    if (x.ptr() != e.target.ptr() && x->handle_click_default(v, e)) {
      e.code |= event::handled;
      continue;
    }
    x->activate_children(stack);
  }
  return false;
}

bool element::handle_size_event(view* v, event& e) {
  if (!v || (e.code & ~event::handled) != click_direct_focus || !is_focusable(v)) return false;
  v->set_focus_guarded(this, 0, false);
  return true;
}

}  // namespace html
