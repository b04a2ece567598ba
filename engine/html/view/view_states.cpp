// What the view does for element state changes when nothing overrides it: posted callbacks,
// and the focus element moved with its focus states.
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

void view::post_callback(std::function<void()> f) {
  post_functor_handle(tool::handle<tool::functor>(new tool::function_functor(std::move(f))), false);
}

bool view::set_focus_guarded(element* e, int reason, bool) {
  element_handle old(focus_element.ptr());
  if (old.ptr() == e) return true;
  focus_element = e;
  if (old) old->lose_focus_states(this);
  if (e) e->gain_focus_states(this, reason == 2 || reason == 3);
  return true;
}

void view::move_focus_out_of(element*, element*) { set_focus_guarded(nullptr, 0, false); }

}  // namespace html
