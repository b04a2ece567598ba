// What the view does for element state changes when nothing overrides it: posted callbacks,
// and the focus leaving a disabled subtree.
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

void view::post_callback(std::function<void()> f) {
  post_functor_handle(tool::handle<tool::functor>(new tool::function_functor(std::move(f))), false);
}

void view::move_focus_out_of(element*, element*) { set_focus_guarded(nullptr, 0, false); }

}  // namespace html
