// The form's life: the baseline its reset restores, its value, the "submit" and "reset"
// events it sends (script handlers see and may change their data before the form acts on
// them), the buttons that raise them, and the default and cancel buttons of Enter and Escape.
#include "html/behaviors/form_ctl.h"

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/control_keys.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int change_code = event_behavior::type_change;

void post_change(view* v, element* form, element* source) {
  event_behavior changed(form, change_code);
  changed.set_source(source);
  v->post_event(changed, true);
}

// Sends the form's own event with the data now; the form acts on it as it bubbles.
bool send_form_event(view* v, element* form, int code, element* source, const tool::value& data) {
  event_behavior sent(form, code);
  sent.set_source(source);
  sent.set_data(data);
  v->send_event(sent);
  return true;
}

// Clicks the first element under the form that the selector names; false when there is none.
bool click_button(view* v, element* form, tool::wchars selector) {
  element_handle button(select_first(v, form, selector, false, false));
  if (!button) return false;
  method_params click;
  click.call_kind = method_params::click;
  return button->call_behavior_method(v, click);
}

}  // namespace

bool form_ctl::attach(view* v, element* e) {
  element_ = e;
  initial_value = collect_values(v, e, nullptr, true, false);
  return true;
}

bool form_ctl::get_value(view* v, element* e, tool::value& out) {
  out = collect_values(v, e, nullptr, true, false);
  return true;
}

bool form_ctl::set_value(view* v, element* e, const tool::value& val) {
  if (is_value_map(val))
    initial_value = val;
  else if (!val.is_undefined() && val.type() != tool::value::t_null)
    return false;
  apply_values(v, e, initial_value);
  return true;
}

bool form_ctl::submit(view* v, element* form, element* submitter) {
  return send_form_event(v, form, submit_event, submitter, collect_values(v, form, submitter, true, true));
}

bool form_ctl::reset(view* v, element* form, element* source) {
  tool::value baseline = initial_value;
  return send_form_event(v, form, reset_event, source, baseline);
}

bool form_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value*, size_t argc, tool::value&) {
  if (argc != 0) return false;
  if (name == tool::chars("submit")) return submit(v, e, e);
  if (name == tool::chars("reset")) return reset(v, e, e);
  return false;
}

bool form_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.get_group() != event_group::behavior) return false;
  element* source = ev.get_source();
  switch (ev.get_code()) {
    case behavior_code::click: {
      if (!source) return false;
      tool::ustring type = source->attributes.get(attribute::id_type);
      if (type == tool::ustring(u"submit")) return submit(v, e, source);
      if (type == tool::ustring(u"reset")) return reset(v, e, source);
      return false;
    }
    case change_code:
      if (source != e) post_change(v, e, e);
      return false;
    case submit_event: perform_submission(v, e, ev.get_data()); return true;
    case reset_event: {
      tool::value data = ev.get_data();
      apply_values(v, e, data.is_undefined() ? initial_value : data);
      post_change(v, e, source);
      return true;
    }
    default: return false;
  }
}

bool form_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.get_code() != 0) return false;
  switch (ev.get_key_code()) {
    case keys::escape: return click_button(v, e, u"[role='cancel-button']");
    case keys::enter:
    case keys::keypad_enter: return click_button(v, e, u"[role='default-button']");
    default: return false;
  }
}

}  // namespace html::behavior
