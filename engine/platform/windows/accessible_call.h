// Screen readers call the accessibility objects from threads of their own, while elements, their
// styles and their layout belong to the view's thread, which takes no lock for its own work: a
// call that reads or changes an element off that thread runs again on it, as posted work the
// caller waits for. The call keeps the object alive and computes its answers into storage of its
// own, copied out only when the work ran, so that a caller who gave up (the view's thread busy
// past the wait's limit, or its window going) leaves nothing of its own for the work to touch.
#pragma once

#include <memory>

#include "html/view/view.h"

namespace html {

// Whether a call must move to the view's thread.
inline bool off_view_thread(view* v) { return v && !v->is_ui_thread(); }

// Runs work(out...) on the view's thread for an object of the caller's; E_POINTER for a missing
// output, E_FAIL when the wait gave up. Inputs that point into the caller's memory must be
// copied into the work.
template <class Object, class Work, class... Out>
HRESULT on_view_thread(view* v, Object* self, Work work, Out*... out) {
  if ((!out || ...)) return E_POINTER;
  self->AddRef();
  std::shared_ptr<Object> kept(self, [](Object* o) { o->Release(); });
  tool::handle<view> held(v);
  return v->run_on_ui_thread_into(HRESULT(E_FAIL), [kept, work](Out*... values) { return work(values...); }, out...);
}

}  // namespace html
