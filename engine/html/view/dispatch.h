// Routing of events through the element tree: the view's own handler, its window-level
// behaviors, the sinking pass from the root down to the target and the bubbling pass back up,
// with the modal root taking propagating events aimed outside it and input moved off disabled
// elements. The passes walk a collected chain, never the native stack, so any depth is fine.
#pragma once

#include "html/view/view_membership.h"
#include "tool/function_ref.h"
#include "tool/resource.h"

namespace html {

class element;
class event;
class view;

// One dispatch: the routing view, and the first element whose handler answered true.
class dispatch_context {
public:
  explicit dispatch_context(view* v) : v(v), members(v) {}

  // Entry points for key, command and behavior events: a live modal root gets a propagating
  // event aimed outside it first; when nobody there takes it, the target gets it.
  bool dispatch_key_event(element* target, event& e) { return dispatch(target, e, true); }
  bool dispatch_command_event(element* target, event& e) { return dispatch(target, e, true); }
  bool dispatch_scroll_event(element* target, event& e) { return dispatch(target, e, true); }
  bool dispatch_behavior_event(element* target, event& e, bool retarget) { return dispatch(target, e, retarget); }

  // One routing: view, window-level behaviors, sinking ancestors, target, bubbling ancestors,
  // window-level behaviors, view. True when the event ends handled.
  bool route(element* target, event& e, bool retarget);
  // The passes on their own: the event parents of the element from the root down (the
  // element itself excluded), and the element and its event parents upwards.
  bool sink(element* from, event& e);
  bool bubble(element* from, event& e);

  view* v;
  tool::handle<element> handled_by;

private:
  // Who belongs to the view, cached along the walks of this dispatch.
  view_membership members;
  bool dispatch(element* target, event& e, bool retarget);
  // The passes of a propagating event through its target's chain, collected once.
  void route_through_chain(element* target, event& e);
  void sink_after_removal(element* target, tool::slice<element*> rest, event& e);
  void bubble_after_removal(element* target, element* last_delivered, event& e);
  // The element's operation for the event's group; records handled_by.
  void deliver(element* to, event& e);
  void deliver_in_group(element* to, event& e, int group);
};

// The passes of records with positions (mouse, exchange, gesture), from the root down to the
// element and from it up, both ending before stop (null: the root is included). Each element
// sees the record in its own coordinates and is handed it by deliver, whose true answer marks
// the record handled.
using element_delivery = tool::function_ref<bool(element*)>;
bool sink_positioned_event(view* v, element* from, element* stop, event& e, element_delivery deliver);
bool bubble_positioned_event(view* v, element* from, element* stop, event& e, element_delivery deliver);
// The mouse passes: the elements' mouse operation.
bool sink_mouse_event(view* v, element* from, element* stop, event& e);
bool bubble_mouse_event(view* v, element* from, element* stop, event& e);

// The element that input aimed at e goes to: the nearest element above the outermost disabled
// one on e's event-parent chain, e itself when none is disabled, null when the root is.
element* input_target_above_disabled(view* v, element* e);

// Every window-level behavior subscribed to the event's group, with the element; a true answer
// marks the event handled, and the walk never stops early.
void offer_to_window_behaviors(view* v, element* target, event& e);

// The element that events leave e for: a popup's owner, the owner set on the element, else
// its parent.
element* event_parent(view* v, const element* e);
// The event parents of from that belong to the view, from itself upwards, ending before stop.
element_list collect_upwards(view* v, view_membership& members, element* from, const element* stop);

}  // namespace html
