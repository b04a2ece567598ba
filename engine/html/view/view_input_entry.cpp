// Where pointer input lands: the element at a view point (capture first, then the document),
// the capture and the modal root, the keyboard's current element, the context-menu request and
// the composition events of input methods.
#include "html/dom/element.h"
#include "html/dom/element_walker.h"
#include "html/style/style.h"
#include "html/view/dispatch.h"
#include "html/view/event_behavior.h"
#include "html/view/event_key.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int context_menu_code = 16;
constexpr int context_menu_setup_code = 15;
constexpr int current_element_rounds = 32;
constexpr int composition_start_code = 5, composition_update_code = 3, composition_end_code = 4;

gool::point entry_point_in(view* v, element* e, gool::point p) {
  gool::point at = e->get_position_in_view(v);
  return {p.x - at.x, p.y - at.y};
}

bool entry_holds(const gool::rect& r, gool::point p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// What shows at the point over `hit`'s own area where its children's content overflows their
// boxes visibly: the search for the nearest element below `hit` goes into that content, and its
// answer stands when its box holds the point, else its nearest ancestor below `hit` whose box
// does; an ancestor that clips its overflow and does not hold the point cuts off what lies
// below it. `hit` when nothing below it holds the point.
element* entry_overflow_hit(view* v, element* hit, gool::point p, int flags) {
  gool::point inside = entry_point_in(v, hit, p);
  element* nearest = hit->find_element_at(v, inside, flags, false);
  if (!nearest || nearest == hit) return hit;
  view_transform_chain chain;
  chain.build(v, nearest);
  element* found = nullptr;
  for (size_t i = 0; i < chain.levels.length(); ++i) {
    element* e = chain.levels[i];
    if (e == hit) return found ? found : hit;
    bool holds = entry_holds(e->outline_box(v, 0), invert_affine_point(chain.to_view[i], p));
    if (!found && holds) found = e;
    else if (!holds && e->get_style(v)->max_overflow() > 0) found = nullptr;
  }
  // The nearest element does not lie below hit (a popup, say).
  return hit;
}

}  // namespace

element* view::find_popup_element_at(gool::point p, int flags) {
  for (size_t i = popups.length(); i-- > 0;) {
    element_handle root(popups[i]->get_root_element());
    if (!root) {
      popups.remove(i);
      continue;
    }
    // A hosted child window's element is hit where the document shows it.
    if (popups[i]->is_child_window() || !root->is_hit_testable(this, flags)) continue;
    gool::point inside = entry_point_in(this, root.ptr(), p);
    if (!entry_holds(root->outline_box(this, 0), inside)) continue;
    if (element* hit = root->find_element_at(this, inside, flags, false)) return hit;
  }
  return nullptr;
}

element* view::find_element_at(gool::point p, int flags) {
  element* root = get_root_element();
  if (!root) return nullptr;
  if (element* hit = find_popup_element_at(p, flags)) return hit;
  if (element* hit = nullptr; find_inline_popup_element_at(p, flags, hit)) return hit;
  if (element* c = mouse_capture.ptr()) {
    gool::point inside = entry_point_in(this, c, p);
    element* hit = c->find_element_at(this, inside, flags, false);
    return hit ? hit : c;
  }
  // Below the root only an element whose box holds the point answers, or content that overflows
  // a box visibly: the nearest-child search alone would keep the hover on a block the pointer
  // has left.
  gool::point inside = entry_point_in(this, root, p);
  element* hit = root->find_element_at(this, inside, flags, true);
  if (!hit) hit = root->is_hit_testable(this, flags) ? root : nullptr;
  return hit ? entry_overflow_hit(this, hit, p, flags) : nullptr;
}

void view::set_capture(element* e) {
  bool released = !e && mouse_capture;
  mouse_capture = e;
  strict_capture = 0;
  if (released) recheck_hover(false);
}

void view::set_capture_flagged(element* e, bool strict) {
  set_capture(e);
  strict_capture = strict && e ? 1 : 0;
}

element* view::get_capture() const { return mouse_capture.ptr(); }

void view::set_modal_root(element* e) {
  set_capture(nullptr);
  if (e == get_root_element()) e = nullptr;
  modal_root = e;
  element* focus = focus_element.ptr();
  // Focus leaves for the modal root's first focusable element.
  if (focus && e && !focus->is_inside(e, true)) navigate_focus(8);
}

element* view::get_modal_root() const { return modal_root.ptr(); }

element* view::find_current_element(element* e) {
  if (!e) e = focus_element.ptr();
  while (e && !e->is_focusable(this)) e = e->get_layout_parent();
  if (!e) return nullptr;
  for (int round = 0; round < current_element_rounds; ++round) {
    view* self = this;
    element_walker walk(
        self, e, [](void*, element* x) { return x->has_state(state::current); },
        [](void* user, element* x) { return !x->is_focusable(static_cast<view*>(user)); });
    element* found = nullptr;
    if (!walk.next(found) || !found) return e;
    e = found;
  }
  return nullptr;
}

namespace {

bool entry_numeric(const tool::value& v) {
  return v.type() == tool::value::t_int || v.type() == tool::value::t_int64 || v.type() == tool::value::t_float;
}

bool entry_in_fragment(element* e) {
  element* parent = e->parent();
  return parent && parent->is_document_fragment();
}

}  // namespace

bool view::on_context_menu(gool::point& p) {
  element_handle root(get_root_element());
  if (!root) return false;
  dismiss_popups();
  bool by_keyboard = p.x < 0 && p.y < 0;
  element_handle target;
  tool::value data;
  if (by_keyboard) {
    target = focus_element.ptr();
    while (target && target->is_popup_root()) target = target->get_layout_parent();
    if (target) {
      element* c = find_current_element(target.ptr());
      element* at = c ? c : target.ptr();
      gool::rect box = at->padding_box(this, 0);
      gool::point origin = at->get_position_in_view(this);
      p = {origin.x + box.left, origin.y + (c ? box.bottom : box.top)};
    } else {
      target = root;
    }
  } else {
    target = hover_element.ptr() ? hover_element.ptr() : root.ptr();
    gool::pointf dips = get_resolution_provider().to_dips_f({float(p.x), float(p.y)});
    data = tool::value::make_map();
    data.set_map_item(tool::value::make_string(u"x"), tool::value::make_float(dips.x));
    data.set_map_item(tool::value::make_string(u"y"), tool::value::make_float(dips.y));
  }
  if (target->has_state(state::owns_popup)) return false;
  event_behavior e(target.ptr(), context_menu_code);
  e.reason = by_keyboard ? 0 : 1;
  e.data = data.is_undefined() ? tool::value::make_map() : data;
  dispatch_context first(this);
  first.dispatch_behavior_event(target.ptr(), e, true);
  element_handle menu(e.source.ptr());
  if (!e.is_handled() || e.get_type() != context_menu_code || !menu) return false;
  element_handle handler(first.handled_by);
  if (handler) {
    close_popups_inside(handler.ptr());
    if (by_keyboard) {
      gool::rect box = handler->padding_box(this, 0);
      gool::point origin = handler->get_position_in_view(this);
      p = {origin.x + box.left, origin.y + box.top};
    }
  }
  e.code = context_menu_setup_code;
  dispatch_context setup(this);
  setup.dispatch_behavior_event(target.ptr(), e, true);
  if (!handler || !target->is_inside_owner_chain(this, handler.ptr(), true)) return false;
  // A menu outside any document hangs from the element that asked for it.
  if (!menu->is_connected() || entry_in_fragment(menu.ptr())) menu->set_owner_element(handler.ptr());
  popup_placement r;
  r.kind = 2;
  r.frame = 2;
  r.mode = 1;
  tool::value x = e.data.get_item_by_name("x"), y = e.data.get_item_by_name("y");
  if (entry_numeric(x) && entry_numeric(y)) {
    r.code = 32;
    gool::point at = get_resolution_provider().dips_to_pixels(x.get_double(), y.get_double());
    r.x = at.x;
    r.y = at.y;
  } else {
    r.code = 2;
  }
  show_popup(menu.ptr(), handler.ptr(), r);
  set_focus_guarded(menu.ptr(), by_keyboard ? 0 : 1, false);
  return true;
}

namespace {

bool entry_dispatch_composition(view* v, int code, tool::wchars text, tool::slice<uint32_t> clause, int32_t caret) {
  element* root = v->get_root_element();
  if (!root) return false;
  element_handle target(v->focus_element.ptr() ? v->focus_element.ptr() : root);
  event_key e(target.ptr(), code);
  e.data = tool::value::make_string(text);
  e.set_composition(clause, caret);
  return dispatch_context(v).dispatch_key_event(target.ptr(), e);
}

}  // namespace

bool view::on_composition_start() {
  return entry_dispatch_composition(this, composition_start_code, {}, {}, event_key::no_caret);
}

bool view::on_composition(int kind, tool::wchars text, tool::slice<uint32_t> attributes, int32_t caret) {
  return entry_dispatch_composition(this, kind == 0 ? composition_update_code : composition_end_code, text, attributes, caret);
}

}  // namespace html
