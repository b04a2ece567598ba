// What the time input does with input: keys, commands and the focus look go to the caption's
// masked edit, whose step requests the input answers with carry; the buttons press Up and Down
// there, and the caption's "change" becomes the input's own.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/caption_child.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/time_ctl.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_focus.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int time_step_request = 20;

// The element's index among its parent's element children.
int element_index_of(element* e) {
  element* parent = e->parent();
  int n = 0;
  for (const node_handle& c : parent->children) {
    if (c.ptr() == e) return n;
    if (c->is_element()) ++n;
  }
  return -1;
}

}  // namespace

void time_ctl::select_default_group(view* v, element* e) {
  tool::ustring group = e->attributes.get(attribute_id_of_cstr("default-group"));
  if (group.is_empty()) return;
  // The masked edit makes one span per group, classed by the group's "class".
  tool::ustring selector = tool::ustring(u"span[class^='") + group.to_slice() + tool::wchars(u"']");
  element* span = select_first(v, e, selector.to_slice(), false, false);
  element* caption = e->nth_element_child(0);
  if (!span || !caption || !span->parent()) return;
  tool::value index = tool::value::make_int(element_index_of(span)), ignored;
  v->call_behavior_method_by_name(caption, tool::chars("selectGroup"), {&index, 1}, ignored);
}

void time_ctl::forward_focus(view* v, element* e, bool focus_in, int cause) {
  element_handle caption(caption_of(v, e));
  if (!caption) return;
  event_focus notice(e, focus_in ? event_focus::focus_in : event_focus::focus_out);
  notice.reason = uint32_t(cause);
  if (focus_in) caption->state |= state::current;
  else caption->state &= ~uint64_t(state::current);
  // The masked edit's own focus-in picks its first group unless the mouse chose one, so the
  // default group is chosen after it, when no group was current before.
  bool pick_default = focus_in && !select_first(v, e, u"span:current", false, false);
  caption->handle_focus_event(v, notice);
  if (pick_default) select_default_group(v, e);
}

bool time_ctl::on_focus(view* v, element* e, event& ev) {
  int type = ev.get_type();
  if (ev.is_sinking() || ev.target.ptr() != e || (type != event_focus::focus_in && type != event_focus::focus_out))
    return false;
  forward_focus(v, e, type == event_focus::focus_in, ev.get_reason());
  return true;
}

bool time_ctl::on_command(view* v, element* e, event& ev) { return forward_command_to_caption(v, e, ev); }

bool time_ctl::on_key(view* v, element* e, event& ev) {
  element_handle caption(caption_of(v, e));
  if (ev.is_sinking() || !caption) return false;
  caption->handle_key_default(v, ev);
  // Left unset when the caption holds no group values.
  clock_time read = unset_time();
  read_time(v, e, read);
  e->refresh(v, 0);
  e->request_restyle(v);
  time = read;
  e->refresh(v, 0);
  return false;
}

bool time_ctl::on_mouse(view* v, element* e, event& ev) {
  int type = ev.get_type();
  if (type != event_mouse::mouse_down && type != event_mouse::mouse_double) return false;
  element* target = ev.target.ptr();
  if (!target || !target->is_inside(e, true)) return false;
  v->set_focus_guarded(e, event_focus::by_mouse, false);
  if (target != caption_of(v, e)) return false;
  forward_focus(v, e, true, event_focus::by_mouse);
  return true;
}

bool time_ctl::press_caption_key(view* v, element* e, int key) {
  element_handle caption(caption_of(v, e));
  if (!caption) return false;
  event_key press(caption.ptr(), 0);
  press.key_code = key;
  return caption->handle_key_default(v, press);
}

bool time_ctl::on_event(view* v, element* e, event& ev) {
  element* source = ev.get_source();
  element* caption = caption_of(v, e);
  int code = ev.get_code() & ~event::handled;
  if (code == (event::sinking | behavior_code::change) && source && source == caption) {
    read_time(v, e, time);
    post_behavior_event(v, e, behavior_code::change, ev.get_reason(), e);
    return true;
  }
  if (code == time_step_request && source && source == caption) {
    tool::value values = ev.get_data();
    if (!step_group(time_layout::of(e), values, uint32_t(ev.get_reason()))) return false;
    ev.set_data(values);
    return true;
  }
  if (code == behavior_code::press && source && source->tag_id() == tag::id_button) {
    if (source == e->nth_element_child(2)) return press_caption_key(v, e, keys::down);
    if (source == e->nth_element_child(1)) return press_caption_key(v, e, keys::up);
  }
  return false;
}

}  // namespace html::behavior
