// The low 32 state bits of an element through the function table. Changes take the paths of
// the DOM that let controls take "current" and "checked" over and the view move the focus;
// on an element no view shows they change the bits in place.
#include "api/element_content_entries.h"
#include "api/entry_frame.h"

namespace engine_api {

int32_t element_state_bits(trovex_handle element, uint32_t* out) {
  if (!out) return invalid_argument;
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  *out = uint32_t(e->effective_state());
  return ok;
}

int32_t element_change_state_bits(trovex_handle element, uint32_t set, uint32_t clear, int32_t) {
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  auto change = [e, set, clear](html::view* v) {
    if (set) e->apply_state_bits(set, v, tool::value());
    if (clear) e->remove_state_bits(clear, v);
    return int32_t(ok);
  };
  return on_view_thread_or_here(view_of(e.ptr()), change);
}

}  // namespace engine_api
