// The frame set's script class "frameset" (its "state", one length per pane) and the call by
// name "framesetState".
#include "api/named_passport.h"
#include "html/behaviors/frame_set_ctl.h"
#include "html/view/view.h"
#include "xdomjs/runtime/object_proxy.h"

namespace html::behavior {

namespace {

frame_set_ctl& frame_set_of(trovex::om::iasset* a) { return *static_cast<frame_set_ctl*>(static_cast<ctl*>(a)); }

view* frame_set_view(const frame_set_ctl& f) { return f.set_element ? f.set_element->get_document_view() : nullptr; }

bool frame_set_state_member(trovex::om::iasset* a, tool::value* out) {
  frame_set_ctl& f = frame_set_of(a);
  view* v = frame_set_view(f);
  *out = v ? f.read_state(v) : tool::value();
  return true;
}

bool frame_set_set_state_member(trovex::om::iasset* a, tool::value* given) {
  frame_set_ctl& f = frame_set_of(a);
  view* v = frame_set_view(f);
  // A script's array arrives as an object value.
  tool::value list = *given;
  if (qjs::object_proxy* object = given->get_object()) object->to_value(list);
  return v && f.apply_state(v, list, true);
}

constexpr trovex::om::named_property frame_set_properties[] = {
    {"state", trovex::om::native<frame_set_state_member>, trovex::om::native<frame_set_set_state_member>},
};

}  // namespace

void* frame_set_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("frameset", {}, frame_set_properties);
  return record.current();
}

bool frame_set_ctl::call_method_by_name(view* v, element*, tool::chars name, const tool::value* argv, size_t argc, tool::value& out) {
  if (name != tool::chars("framesetState") || argc > 1) return false;
  if (argc == 0) {
    out = read_state(v);
    return true;
  }
  tool::value list = argv[0];
  if (qjs::object_proxy* object = argv[0].get_object()) object->to_value(list);
  out = tool::value::make_bool(apply_state(v, list, false));
  return true;
}

}  // namespace html::behavior
