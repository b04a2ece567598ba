// The expandable and collapsible lists: the open item is found again by selector each time, so
// that scripts may set the states themselves.
#include "html/behaviors/expandable_ctl.h"

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/window_frame_ctl.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

element* expandable_expanded_item(view* v, element* list) {
  return select_first(v, list, tool::wchars(u":root>:expanded"), false, false);
}

// Looked up apart from the open item, as the two may differ: an item that toggle_item closed stays
// current while nothing is expanded.
element* expandable_current_item(view* v, element* list) {
  return select_first(v, list, tool::wchars(u":root>:current"), false, false);
}

// A caption may be marked in three ways: by its tag, by the class "caption" or by the role that
// role_of reports.
bool is_item_caption(view* v, element* e) {
  return e->tag_id() == uint32_t(tag::id_caption) || e->has_class(tool::wchars(u"caption")) ||
         window_frame_ctl::role_of(v, e) == tool::wchars(u"caption");
}

// Opens the item as the open one of the list: its own expanded and current states, each set
// apart, as setting a word of bits does nothing when one of them is set already.
void open_item(view* v, element* item) {
  item->set_state(v, state::expanded);
  item->set_state(v, state::current);
  post_expand_event(v, item, true);
}

}  // namespace

void post_expand_event(view* v, element* e, bool expanded) {
  post_behavior_event(v, e, expanded ? expandable_event::expand : expandable_event::collapse, 0, e, true);
}

// The first child with a "default" attribute starts open and all others start collapsed, whatever
// their markup said: with the attribute on the second and third of three children, only the second
// opens. No event is posted and no item is made current here.
bool expandable_ctl::attach(view* v, element* e) {
  static const uint32_t default_id = attribute_id_of_cstr("default");
  bool opened = false;
  for (element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) {
    bool open = !opened && c->attributes.has(default_id);
    opened |= open;
    c->state = open ? (c->state | state::expanded) & ~state::collapsed
                    : (c->state & ~(state::expanded | state::collapsed)) | state::collapsed;
    c->restyle_now(v);
  }
  return true;
}

// Climbs from the clicked element towards the list. The caption must be a child of the item and
// the item a child of the list, so a click in an item's body reaches the list and gives null, and
// a caption of a nested list does not count for this one.
element* expandable_ctl::item_of_caption(view* v, element* list, element* target) {
  for (element* t = target; t && t != list; t = t->parent()) {
    element* item = t->parent();
    if (item && item->parent() == list && is_item_caption(v, t)) return item;
  }
  return nullptr;
}

void expandable_ctl::expand_item(view* v, element* list, element* item) {
  // Both items are looked up before any state changes, and the handles hold them while the states
  // change and the events are posted.
  element_handle cur(expandable_current_item(v, list)), exp(expandable_expanded_item(v, list));
  if (cur && cur.ptr() != item) cur->clear_state(v, state::current);
  if (exp) {
    if (exp.ptr() == item) return;
    exp->clear_state(v, state::expanded | state::current);
    post_expand_event(v, exp.ptr(), false);
  }
  // By now the collapse event of the item open before has been posted, so listeners get collapse
  // first and expand second.
  if (item) open_item(v, item);
}

bool expandable_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.get_buttons() != 1) return false;
  if (ev.get_type() != event_mouse::mouse_down && ev.get_type() != event_mouse::mouse_double) return false;
  // A press outside the captions changes nothing but is still reported as taken. The second press
  // of a double click acts like the first.
  if (element* item = item_of_caption(v, e, ev.target.ptr())) on_caption_click(v, e, item);
  return true;
}

bool expandable_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.get_type() != 0) return false;
  bool down = ev.get_key_code() == keys::down;
  if (!down && ev.get_key_code() != keys::up) return false;
  // The arrows start from the open item, not the current one: with nothing open, or at either end
  // of the list, nothing changes, yet the key is still taken.
  if (element* exp = expandable_expanded_item(v, e))
    if (element* next = down ? exp->get_next_element_sibling() : exp->get_previous_element_sibling())
      expand_item(v, e, next);
  return true;
}

bool expandable_ctl::on_focus(view*, element*, event& ev) {
  return ev.get_type() == event_focus::focus_in || ev.get_type() == event_focus::focus_out;
}

void collapsible_ctl::toggle_item(view* v, element* list, element* item) {
  element_handle exp(expandable_expanded_item(v, list));
  // A null item, or one that is not the open one, takes the accordion path.
  if (!item || exp.ptr() != item) return expand_item(v, list, item);
  if (element* cur = expandable_current_item(v, list); cur && cur != item) cur->clear_state(v, state::current);
  // Two calls, for the reason given at open_item: the item is usually current already, and one
  // call with both bits would then leave it open.
  item->set_state(v, state::collapsed);
  item->set_state(v, state::current);
  post_expand_event(v, item, false);
}

}  // namespace html::behavior
