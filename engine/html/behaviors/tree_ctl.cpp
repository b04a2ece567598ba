// The tree: nodes whose caption is the item; the arrow keys, a click on a node's icon and a
// double click on its caption open and shut them. The helpers the tree lists share.
#include "html/behaviors/tree_ctl.h"

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/control_keys.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

// Keys and mouse presses end in expand_node or collapse_node, which change a node through
// open_tree_node and may then move the current option. Arrow keys start from the current option;
// icon presses and caption double clicks go through toggle_caption, which chooses by the node's
// expanded state. The state sits on the node OPTION while the selectable item is its caption, so
// the code keeps stepping between the two. Other input goes on to select_ctl.
bool is_node_option(element* e) { return e && e->tag_id() == tag::id_option && (e->effective_state() & state::tree_node); }

bool is_caption_of_parent(element* e) {
  element* p = e ? e->get_layout_parent() : nullptr;
  return p && first_rendered_element(p) == e;
}

bool is_tree_item(view& v, element* e) {
  if (!e) return false;
  bool leaf = e->tag_id() == tag::id_option && !is_node_option(e);
  return (leaf || (is_caption_of_parent(e) && is_node_option(e->get_layout_parent()))) && e->is_visible_up_to(&v);
}

bool is_tree_view_item(view& v, element* e) { return e && e->tag_id() == tag::id_option && e->is_visible_up_to(&v); }

bool is_tree_view_option(element* e) {
  if (!e) return false;
  if (e->tag_id() == tag::id_option) return true;
  tool::ustring role;
  return read_attribute(e, tool::chars("role"), role) && role == tool::wchars(u"option");
}

// The climb can run past the list, into an outer tree for instance, so a match outside it counts
// as none.
element* closest_inside(element* list, element* from, const char16_t* selector) {
  element* found = from ? from->closest(tool::wchars(selector), 0) : nullptr;
  return found && found->is_inside(list, false) ? found : nullptr;
}

int tree_key_direction(element* list, event& ev) {
  if (ev.is_sinking() || ev.get_type() != 0) return 0;
  int key = int(ev.get_key_code());
  if (key != keys::right && key != keys::left) return 0;
  // In an "rtl" list ArrowRight gives true != true, hence -1, and ArrowLeft gives false != true,
  // hence 1.
  bool opens = (key == keys::right) != list->has_state(state::rtl);
  return opens ? 1 : -1;
}

void open_tree_node(view* v, element* node, bool open) {
  // The state is set before the event is posted, so a handler finds the node already changed.
  node->set_state(v, open ? state::expanded : state::collapsed);
  post_behavior_event(v, node, open ? behavior_code::expand : behavior_code::collapse, 0, node, false);
}

bool tree_ctl::toggle_caption(view* v, element* list, element* caption, bool focus) {
  if (!is_caption_of_parent(caption)) return false;
  element* p = caption->get_layout_parent();
  if (!is_node_option(p)) return false;
  return p->has_state(state::expanded) ? collapse_node(v, list, caption, focus) : expand_node(v, list, caption, focus);
}

bool tree_ctl::expand_node(view* v, element* list, element* caption, bool focus) {
  // A leaf has nothing to open; without this test the search below would climb to the node around
  // it and act on that one.
  if (caption->tag_id() == tag::id_option) return false;
  element* n = closest_inside(list, caption, u"option:node");
  if (!n) return false;
  if (!n->has_state(state::expanded)) {
    open_tree_node(v, n, true);
    if (focus) set_current_option(v, list, first_rendered_element(n), 0, 0);
    return true;
  }
  // The node is already open: the opening key moves on by one item, while a call without focus
  // changes nothing.
  return focus && navigate(v, list, 1, 0, select_reason::mouse);
}

bool tree_ctl::collapse_node(view* v, element* list, element* from, bool focus) {
  element* n = closest_inside(list, from, u"option:node:expanded");
  if (!n) return false;
  element* p = from->get_layout_parent();
  // The search above skips shut nodes, so n may lie further up than the caption's own node. With a
  // shut node B inside an open node A, B's caption yields n = A and p = B: shuts is false, A stays
  // open and its caption becomes current.
  bool shuts = is_caption_of_parent(from) && is_node_option(p) && p->has_state(state::expanded);
  if (shuts) open_tree_node(v, n, false);
  // On a leaf the key goes to the enclosing open node's caption; on a caption it shuts it.
  if (focus || !shuts) set_current_option(v, list, first_rendered_element(n), 0, 0);
  return true;
}

bool tree_ctl::on_mouse(view* v, element* e, event& ev) {
  int type = ev.get_type();
  element* icon = ev.get_icon_element();
  // Both kinds of press toggle, so a double click on the icon does not reach the list's own
  // handling.
  if (!ev.is_sinking() && (type == event_mouse::mouse_down || type == event_mouse::mouse_double) && is_node_option(icon)) {
    element* caption = first_rendered_element(icon);
    return caption && toggle_caption(v, e, caption, false);
  }
  return select_ctl::on_mouse(v, e, ev);
}

bool tree_ctl::on_option_mouse(view* v, element* list, event& ev, element* item) {
  // Focus is true here, unlike for the icon, so the caption also becomes the current option.
  if (ev.get_type() == event_mouse::mouse_double && ev.get_buttons() == 1 && is_node_option(item->get_layout_parent()))
    return toggle_caption(v, list, item, true);
  return select_ctl::on_option_mouse(v, list, ev, item);
}

}  // namespace html::behavior
