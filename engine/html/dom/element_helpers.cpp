// Work an element puts off: an update deferred to the view's measurement, member calls posted
// to the view's queue (the scrolling set-up among them), and the value holders it drops.
#include "html/dom/element.h"
#include "html/dom/holders.h"
#include "html/view/view.h"
#include "tool/delegate.h"

namespace html {

namespace {

// A member call bound to an element, a view and a flag, run later by the view's queue.
using element_delegate = tool::delegate_impl<element, element::deferred_method, tool::delegate_data_2<view*, bool>>;

}  // namespace

bool element::update_or_defer(view* v, bool) {
  if (v && v->defer_measurement(this, 0, 3)) return true;
  drop_style_resources();
  get_style(v);
  return false;
}

void element::remove_value_holders() {
  if (!extras_) return;
  tool::array<tool::handle<tool::resource>>& held = extras_->attachments;
  for (size_t i = held.length(); i-- > 0;)
    if (held[i]->is_of_type(value_holder::type_id())) held.remove(i);
}

bool element::post_method(view* v, deferred_method method, bool flag) {
  if (!v) return false;
  return v->post_functor_handle(tool::handle<tool::functor>(new element_delegate(this, method, {v, flag})), true);
}

bool element::setup_scrolling_b(view* v, bool) {
  if (!is_disposed()) setup_scrolling(v);
  return true;
}

}  // namespace html
