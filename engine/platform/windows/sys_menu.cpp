// The "sys-menu" behavior: the native menu built from its element's children, rebuilt in place
// on content changes (new items go in before the old ones, which are then removed from the end,
// so sub-menu handles stay valid), and commands routed back to the items' elements.
#include "platform/windows/sys_menu.h"

#include "html/behaviors/behavior_settings.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "html/view/key_names.h"
#include "html/view/view.h"
#include "tool/text/string_convert.h"

namespace html::behavior {

namespace {

// Turns an element's children into a native Win32 menu and the menu's commands back into clicks.
// build walks the children and insert_item adds the native items, numbered through a menu_item_ids
// table; route_command looks a number up in the same table and posts a click to the element found.
// A sub-menu has its own control and HMENU, but takes over the table of the parent whose
// insert_item reaches it, so one lookup serves the nested items too.
constexpr int access_key_request = 0x92;
constexpr int click_event = 0xB;

// The first non-blank text met descending from the element through first children, trimmed.
tool::ustring item_text(element* e) {
  // Follows first children alone, 64 levels at most. One that is neither text nor element makes e
  // null, which ends the loop with an empty text.
  for (int depth = 0; e && depth < 64; ++depth) {
    node* first = e->get_first_child();
    if (!first) break;
    if (first->is_text()) {
      tool::wchars t = tool::trim(first->get_text_slice());
      if (!t.empty()) return tool::ustring(t);
      break;
    }
    e = dynamic_cast<element*>(first);
  }
  return {};
}

// The item's text, with a tab and the label of its access key when it has one.
tool::ustring item_label(element* e) {
  tool::ustring text = item_text(e);
  tool::ustring key;
  if (read_attribute(e, "accesskey", key) && !key.is_empty()) {
    text += u'\t';
    text += access_key_label(key.to_slice()).to_slice();
  }
  return text;
}

element* menu_child(element* li) {
  for (int i = 0; i < li->child_count(); ++i)
    if (auto* c = dynamic_cast<element*>(li->child(i).ptr()); c && c->tag_id() == tag::id_menu) return c;
  return nullptr;
}

bool is_check_item(element* li) {
  tool::ustring type = li->attributes.get(attribute::id_type);
  return type == u"radio" || type == u"checkbox";
}

void post_click(view* v, element* target) {
  event_behavior click(target, click_event);
  click.set_source(target);
  v->post_event(click, false);
}

}  // namespace

// An entry's number is its index plus one (the first element gets 1, the 65,535th 0xFFFF), which
// keeps 0 free for "none". Entries must stay in place, since element_of finds them by that index.
uint16_t menu_item_ids::id_of(element* e) {
  for (const entry& x : entries)
    if (x.item.ptr() == e) return x.id;
  if (entries.length() < 0xFFFF) {
    auto id = uint16_t(entries.length() + 1);
    entries.push({id, e});
    return id;
  }
  // Every number is given out: take one whose element is gone.
  for (entry& x : entries)
    if (!x.item) {
      x.item = e;
      return x.id;
    }
  return 0;
}

element* menu_item_ids::element_of(uint16_t id) const {
  if (id == 0 || id > entries.length()) return nullptr;
  return entries[id - 1].item.ptr();
}

sys_menu_ctl::sys_menu_ctl() : ids(new menu_item_ids()) { subscriptions = event_group::behavior; }

bool sys_menu_ctl::attach(view* v, element* e) {
  build(v, e);
  return true;
}

bool sys_menu_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.get_type() == event_behavior::type_content_change && ev.target.ptr() == e) {
    build(v, e);
    return true;
  }
  if (ev.get_type() == access_key_request) {
    if (element* source = ev.get_source()) post_click(v, source);
    return true;
  }
  return false;
}

void sys_menu_ctl::build(view* v, element* e) {
  if (!menu) menu = CreateMenu();
  if (!menu) return;
  int32_t splitter = intern_tag_name("splitter", false);
  element_handle hold(e);
  // Counts the new items. With three old items and two new ones, the new land at 0 and 1, the old
  // move to 2 to 4, and the last loop removes index 2 three times. RemoveMenu, unlike DeleteMenu,
  // leaves a sub-menu's handle alive for its control.
  UINT position = 0;
  bool column_break = false;
  for (int i = 0; i < e->child_count(); ++i) {
    auto* child = dynamic_cast<element*>(e->child(i).ptr());
    if (!child) continue;
    if (splitter > 0 && int32_t(child->tag_id()) == splitter) {
      column_break = true;
      continue;
    }
    if (insert_item(v, child, position, column_break)) ++position;
    // Cleared even when the child made no item, so a break reaches no further than the next
    // element child.
    column_break = false;
  }
  while (GetMenuItemCount(menu) > int(position)) RemoveMenu(menu, position, MF_BYPOSITION);
}

bool sys_menu_ctl::insert_item(view* v, element* child, UINT position, bool column_break) {
  UINT flags = MF_BYPOSITION | (column_break ? MF_MENUBARBREAK : 0);
  switch (child->tag_id()) {
    case tag::id_hr: return InsertMenuW(menu, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr) != FALSE;
    case tag::id_li: break;
    default: return false;
  }
  tool::ustring label = item_label(child);
  if (element* sub_element = menu_child(child)) {
    sub_element->get_style(v);
    sys_menu_ctl* sub = find_sys_menu(sub_element);
    // Must come before the insertion: use_ids may rebuild the sub-menu and create its HMENU, which
    // is read just below.
    if (sub) sub->use_ids(v, sub_element, ids.ptr());
    return InsertMenuW(menu, position, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub ? sub->menu : nullptr),
                       label.c_str()) != FALSE;
  }
  if (is_check_item(child) && (child->state & state::checked)) flags |= MF_CHECKED;
  // When the table is full the number is 0: the item still shows, but element_of finds nothing for
  // its command.
  return InsertMenuW(menu, position, flags | MF_STRING, ids->id_of(child), label.c_str()) != FALSE;
}

void sys_menu_ctl::use_ids(view* v, element* e, menu_item_ids* bar_ids) {
  if (ids.ptr() == bar_ids) return;
  ids = bar_ids;
  build(v, e);
}

bool sys_menu_ctl::route_command(view* v, WPARAM wparam) {
  // A menu command has a zero high word: 0x00000005 goes on to entry 4, while 0x00010005, an
  // accelerator's, is refused.
  if (HIWORD(wparam) != 0) return false;
  element_handle target(ids->element_of(LOWORD(wparam)));
  if (!target) return false;
  post_click(v, target.ptr());
  return true;
}

sys_menu_ctl* find_sys_menu(element* e) {
  for (ctl* b = e ? e->behaviors.ptr() : nullptr; b; b = b->next.ptr())
    if (auto* m = dynamic_cast<sys_menu_ctl*>(b)) return m;
  return nullptr;
}

}  // namespace html::behavior
