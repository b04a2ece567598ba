// Mouse and key events a host makes up: they take the routes real input takes in the view, a
// mouse event through the view's event delivery, a key event through the key dispatch, both
// with the modal root first for targets outside it.
#include <cstddef>
#include <cstring>

#include "api/element_event_entries.h"

#include "api/entry_frame.h"
#include "html/view/dispatch.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"

namespace engine_api {

namespace {

enum input_kind : uint32_t { mouse_input = 1, key_input = 2 };

// The record's first 40 bytes: what a synthetic mouse event carries.
struct mouse_record {
  uint32_t code;
  trovex_handle target;
  trovex_point position, view_position;
  uint32_t buttons, modifiers;
};
static_assert(sizeof(mouse_record) == 40 && offsetof(mouse_record, buttons) == offsetof(trovex_mouse_params, buttons));

bool deliver_mouse(html::view* v, html::element* target, const mouse_record& r) {
  html::event_mouse e(target, int(r.code));
  e.position = {r.position.x, r.position.y};
  e.view_position = {r.view_position.x, r.view_position.y};
  e.buttons = r.buttons;
  e.flags = int(r.modifiers);
  return v->send_event(e);
}

bool deliver_key(html::view* v, html::element* target, const trovex_key_params& r) {
  html::event_key e(target, int(r.code));
  e.key_code = int32_t(r.key_code);
  e.flags = int(r.modifiers);
  html::dispatch_context routing(v);
  return routing.dispatch_key_event(target, e);
}

// The delivery of one kind, taking a copy of its record to the view's thread.
template <class Record, class Deliver>
int32_t synthesize(const void* given, int32_t* handled, Deliver deliver) {
  Record r;
  memcpy(&r, given, sizeof r);
  int32_t answer = element_view_entry(r.target, true, arguments_test::first, not_shown,
                                      [r, deliver](html::element* e, html::view* v) {
                                        return deliver(v, e, r) ? int32_t(1) : int32_t(0);
                                      });
  if (answer != 0 && answer != 1) return answer;
  *handled = answer;
  return ok;
}

}  // namespace

int32_t synthesize_input_event(uint32_t kind, const void* record, int32_t* handled) {
  if (!record || !handled || (kind != mouse_input && kind != key_input)) return invalid_argument;
  *handled = 0;
  if (kind == mouse_input) return synthesize<mouse_record>(record, handled, deliver_mouse);
  return synthesize<trovex_key_params>(record, handled, deliver_key);
}

}  // namespace engine_api
