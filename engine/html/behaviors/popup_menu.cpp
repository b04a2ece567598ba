// An element that opens a popup menu when clicked (a menu button): the menu is found inside it,
// by its "menu" setting or by asking the handlers. The click that dismisses an open menu by
// pressing the element itself does not reopen it: for 400 ms after the menu went, a click is
// swallowed.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/menus.h"
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/view/event_behavior.h"
#include "html/view/event_focus.h"
#include "html/view/popup.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr uint32_t popup_reopen_guard = 400;

// The placement code the "align-popup" setting names; below by default.
int popup_alignment(element* e) {
  tool::ustring align = attribute_value(e, "align-popup");
  if (align == u"left") return 23;
  if (align == u"right") return 25;
  if (align == u"top") return 8;
  return 2;
}

}  // namespace

popup_menu_ctl::~popup_menu_ctl() = default;

element* popup_menu_ctl::get_popup(view* v, element* e) {
  if (popup) return popup.ptr();
  if (element* inside = select_first(v, e, u"popup,menu", false, false)) return inside;
  tool::ustring selector = attribute_value(e, "menu");
  if (!selector.is_empty())
    if (element* named = select_first(v, e->get_owner_document(), selector.to_slice(), false, false)) return named;
  event_behavior request(e, behavior_code::popup_request);
  request.set_source(e);
  if (v->send_event(request) && request.get_source() && request.get_source() != e) popup = request.get_source();
  return popup.ptr();
}

element* popup_menu_ctl::get_current_item(view* v, element* e) {
  element* menu = get_popup(v, e);
  return menu ? find_current_item(v, menu) : nullptr;
}

void popup_menu_ctl::prepare_items(view* v, element*, element* menu) { prepare_menu_items(v, menu); }

void popup_menu_ctl::show_menu(view* v, element* e, bool select_menu) {
  element_handle menu(get_popup(v, e));
  if (!menu || is_open(menu.ptr())) return;
  prepare_items(v, e, menu.ptr());
  popup_placement r;
  r.code = popup_alignment(e);
  r.mode = 514;
  r.x = r.y = popup_placement::unset;
  if (!v->show_popup(menu.ptr(), e, r)) return;
  // A chosen item stays the current one.
  if (select_menu || !find_current_item(v, menu.ptr())) mark_first_current(v, menu.ptr(), select_menu);
  if (!select_menu) v->set_focus_guarded(menu.ptr(), event_focus::by_code, false);
}

bool popup_menu_ctl::on_method_call(view* v, element* e, method_params& call) {
  if (call.call_kind != method_params::click) return false;
  show_menu(v, e, false);
  return true;
}

bool popup_menu_ctl::on_timer(view*, element*, uint64_t key, uint32_t kind) {
  if (kind == view::view_timer_kind && key == menu_timer::close_submenu) recently_shown = 0;
  return false;
}

bool popup_menu_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  element* target = ev.target.ptr();
  switch (ev.get_type()) {
    case behavior_code::popup_ready:
      if (target && target == get_popup(v, e)) recently_shown = 1;
      return false;
    case behavior_code::popup_dismissing:
      if (target && target == get_popup(v, e))
        v->set_element_timer(e, popup_reopen_guard, menu_timer::close_submenu, view::view_timer_kind);
      return false;
    case behavior_code::menu_item_click: v->set_focus_guarded(e, event_focus::by_code, false); return false;
    case behavior_code::click: {
      if (target != e) return false;
      element* menu = get_popup(v, e);
      if (menu && e->is_inside_owner_chain(v, menu, false)) return false;
      if (recently_shown) return true;
      popup.reset();
      show_menu(v, e, false);
      return true;
    }
    default: return false;
  }
}

bool popup_menu_ctl::on_focus(view* v, element* e, event& ev) {
  // Only an open menu can lose the focus; looking for a closed one would ask the handlers.
  if (!e->has_state(state::owns_popup)) return false;
  element* menu = get_popup(v, e);
  if (menu && focus_left_popup(v, menu, ev)) {
    v->close_popup(menu, false);
    v->kill_element_timer(menu, menu_timer::open_submenu, view::view_timer_kind);
    v->kill_element_timer(menu, menu_timer::close_submenu, view::view_timer_kind);
  }
  return false;
}

}  // namespace html::behavior
