// Element timers, host handlers attached to one element, and numeric behavior methods, on the
// element's view's thread.
#include "api/element_event_entries.h"

#include "api/entry_frame.h"
#include "api/ext_ctl.h"
#include "html/behaviors/ctl.h"

namespace engine_api {

namespace {

// Matches on all three: the behavior must be an ext_ctl, with the same procedure and the same tag.
// One procedure attached with two tags therefore counts as two handlers.
ext_ctl* host_handler(html::ctl* c, trovex_element_proc procedure, void* tag) {
  auto* host = dynamic_cast<ext_ctl*>(c);
  return host && host->procedure() == procedure && host->tag() == tag ? host : nullptr;
}

}  // namespace

int32_t element_timer(trovex_handle element, uint32_t milliseconds, uintptr_t timer_id) {
  return element_view_entry(element, true, arguments_test::after_handle, not_shown,
                            [milliseconds, timer_id](html::element* e, html::view* v) {
                              // Zero milliseconds means stop: 500 with id 7 starts timer 7, and 0
                              // with id 7 kills it. Both calls pass the same kind, so that the
                              // kill names the timer that was set.
                              if (milliseconds) v->set_element_timer(e, milliseconds, timer_id, ext_ctl::host_timer_kind);
                              else v->kill_element_timer(e, timer_id, ext_ctl::host_timer_kind);
                              return int32_t(ok);
                            });
}

int32_t element_add_host_handler(trovex_handle element, trovex_element_proc procedure, void* tag) {
  return element_view_entry(element, true, arguments_test::after_handle, not_shown,
                            [procedure, tag](html::element* e, html::view* v) {
                              // No search for an equal handler comes first, so adding the same
                              // pair twice attaches two. The local handle holds the new object
                              // while attach_behavior runs.
                              tool::handle<html::ctl> c(new ext_ctl(tool::string(), procedure, tag, ext_ctl::all_groups));
                              e->attach_behavior(v, c.ptr());
                              return int32_t(ok);
                            });
}

int32_t element_remove_host_handler(trovex_handle element, trovex_element_proc procedure, void* tag) {
  return element_view_entry(element, true, arguments_test::after_handle, not_shown,
                            [procedure, tag](html::element* e, html::view* v) {
                              tool::handle<html::ctl> found;
                              // The visit only looks for the match; detaching waits until it is
                              // over, so the behavior list is not changed while it is walked.
                              html::visit_behaviors(e->behaviors, [&](html::ctl* c) {
                                if (host_handler(c, procedure, tag)) found = c;
                                return found.ptr() != nullptr;
                              });
                              // One call detaches one handler at most, and finding none still
                              // answers ok.
                              if (found) e->detach_behavior(v, found.ptr());
                              return int32_t(ok);
                            });
}

int32_t element_behavior_method(trovex_handle element, void* method) {
  return element_view_entry(element, method != nullptr, arguments_test::after_handle, not_shown,
                            [method](html::element* e, html::view* v) {
                              html::method_params call;
                              // The call kind is read from the first 32 bits of the host's record,
                              // so `method` must point to at least that much. The record itself
                              // travels on by pointer, uncopied.
                              call.call_kind = int(*static_cast<const uint32_t*>(method));
                              call.host_record = method;
                              return e->call_behavior_method(v, call) ? int32_t(ok) : int32_t(nothing);
                            });
}

}  // namespace engine_api
