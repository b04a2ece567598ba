// The window-level chain's host handlers, added and removed on the window's thread.
#include "api/window_host_handlers.h"

#include "api/entry_frame.h"
#include "api/ext_ctl.h"

namespace engine_api {

int32_t window_add_host_handler(trovex_window window, trovex_element_proc procedure, void* tag, uint32_t groups) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return unknown_window;
  if (!procedure || !tag) return invalid_argument;
  return on_view_thread(v.ptr(), [v, procedure, tag, groups]() -> int32_t {
    // The temporary handle holds the new handler until add_window_ctl returns.
    v->add_window_ctl(tool::handle<html::ctl>(new ext_ctl(tool::string(), procedure, tag, groups)).ptr());
    return ok;
  });
}

int32_t window_remove_host_handler(trovex_window window, trovex_element_proc procedure, void* tag) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return unknown_window;
  if (!procedure) return invalid_argument;
  return on_view_thread(v.ptr(), [v, procedure, tag]() -> int32_t {
    // The chain can hold behaviors that are not host handlers, and the cast passes over those.
    // Procedure and tag must both match, so one procedure attached with two tags is removed one
    // tag at a time.
    for (html::ctl* c = v->window_behaviors.ptr(); c; c = c->next.ptr()) {
      auto* host = dynamic_cast<ext_ctl*>(c);
      if (host && host->procedure() == procedure && host->tag() == tag) {
        v->remove_window_ctl(c);
        // Removal may drop the last reference to c, so the loop must end before it reads c->next.
        break;
      }
    }
    return ok;
  });
}

}  // namespace engine_api
