// The tree view: the node OPTIONs themselves are items; the arrow keys, a click on a node's
// icon and a double click on its caption open and shut them.
#include "html/behaviors/tree_ctl.h"

#include "html/dom/element.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

// Here the item and the node are the same OPTION, so expand_node and collapse_node work on it
// directly, with no step through a caption. Keys call them with focus true, which lets them move
// the current option when the node's state needs no change; icon presses pass false and only
// toggle. Mouse input that toggles nothing goes on to select_ctl, except a release on a node's
// icon.
bool tree_view_ctl::expand_node(view* v, element* list, element* node, bool focus) {
  if (!is_node_option(node) || !node->is_inside(list, false)) return false;
  if (!node->has_state(state::expanded)) {
    open_tree_node(v, node, true);
    list->ensure_layout(v);
    return true;
  }
  return focus && navigate(v, list, 1, 0, select_reason::mouse);
}

bool tree_view_ctl::collapse_node(view* v, element* list, element* node, bool focus) {
  if (!node->is_inside(list, false)) return false;
  if (node->has_state(state::expanded)) {
    open_tree_node(v, node, false);
    list->ensure_layout(v);
    return true;
  }
  // The search starts at the parent because a shut node would match the selector itself. At the
  // top level nothing is found and the result is false.
  element* parent = focus ? closest_inside(list, node->parent(), u"option:node") : nullptr;
  return parent && set_current_option(v, list, parent, 0, 0);
}

bool tree_view_ctl::on_mouse(view* v, element* e, event& ev) {
  element* icon = ev.get_icon_element();
  if (!ev.is_sinking() && is_tree_view_option(icon)) {
    int type = ev.get_type();
    if ((type == event_mouse::mouse_down || type == event_mouse::mouse_double) && icon != e && is_node_option(icon))
      return icon->has_state(state::expanded) ? collapse_node(v, e, icon, false) : expand_node(v, e, icon, false);
    // The press has already toggled the node, so its release is consumed before select_ctl can act
    // on it.
    if (type == event_mouse::mouse_up && is_node_option(icon)) return true;
  }
  return select_ctl::on_mouse(v, e, ev);
}

bool tree_view_ctl::on_option_mouse(view* v, element* list, event& ev, element* item) {
  if (ev.get_type() == event_mouse::mouse_double && ev.get_buttons() == 1 && is_node_option(item)) {
    element* target = ev.target.ptr();
    element* option = target;
    // The item covers its nested options too, so the option nearest the target is looked up: a
    // double click on a leaf inside the node finds the leaf, gets no caption and toggles nothing.
    if (option && option != list && !is_tree_view_option(option))
      for (option = option->parent(); option && option != list && !is_tree_view_option(option);) option = option->parent();
    element* caption = option && option != list && is_node_option(option) ? first_rendered_element(option) : nullptr;
    if (target && target != list && caption && target->is_inside(caption, true))
      return item->has_state(state::expanded) ? collapse_node(v, list, item, true) : expand_node(v, list, item, true);
  }
  return select_ctl::on_option_mouse(v, list, ev, item);
}

}  // namespace html::behavior
