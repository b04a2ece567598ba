// A host's native child window hosted by an element: attached, retargeted to another window or
// detached, keeping at most one windowed behavior on the element.
#include "api/element_event_entries.h"

#include "api/entry_frame.h"
#include "html/behaviors/windowed.h"

namespace engine_api {

namespace {

html::behavior::windowed* windowed_behavior(html::element* e) {
  html::behavior::windowed* found = nullptr;
  html::visit_behaviors(e->behaviors, [&](html::ctl* c) {
    found = dynamic_cast<html::behavior::windowed*>(c);
    return found != nullptr;
  });
  return found;
}

}  // namespace

int32_t element_host_child_window(trovex_handle element, trovex_window child) {
  HWND native = reinterpret_cast<HWND>(child);
  int32_t answer = element_view_entry(element, true, arguments_test::after_handle, not_shown,
                                      [native](html::element* e, html::view* v) {
                                        tool::handle<html::ctl> present(windowed_behavior(e));
                                        auto* w = static_cast<html::behavior::windowed*>(present.ptr());
                                        if (w && native) w->set_native_window(native);
                                        else if (w) e->detach_behavior(v, w);
                                        else if (native)
                                          e->attach_behavior(v, tool::handle<html::ctl>(new html::behavior::windowed(v, native, e)).ptr());
                                        return int32_t(ok);
                                      });
  // Without a view only a detach succeeds, having nothing to detach.
  return answer == not_shown && !native ? int32_t(ok) : answer;
}

}  // namespace engine_api
