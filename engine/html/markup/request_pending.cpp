// A request waiting on a view: listed on the view's pump until its completion detaches it,
// with its requesting element marked busy and its document counting it as pending.
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/view/view.h"

namespace html {

namespace {

// Counts that read the unset markers count from 0.
void count_up(int32_t& counter) {
  if (counter == document::count_unset || counter == document::count_unset + 1) counter = 0;
  ++counter;
}

}  // namespace

void request::attach_view(view* v) {
  if (!v || notify_view.ptr()) return;
  notify_view = v;
  tool::auto_lock guard(v->pending_lock);
  if (!v->accepting) return;
  for (tool::weak_handle<request>& slot : v->pending_requests) {
    if (!slot.ptr()) {
      slot = this;
      return;
    }
  }
  v->pending_requests.push(tool::weak_handle<request>(this));
}

void request::detach_from_view() {
  view* v = notify_view.ptr();
  if (!v) return;
  tool::auto_lock guard(v->pending_lock);
  for (size_t i = 0; i < v->pending_requests.length(); ++i) {
    if (v->pending_requests[i].ptr() == this) {
      v->pending_requests.remove(i);
      return;
    }
  }
}

void request::mark_pending(view* v) {
  document* d = nullptr;
  if (element* asker = requester.ptr()) {
    asker->set_state(v, state::busy | state::incomplete);
    d = asker->get_owner_document();
  } else if (v) {
    d = v->get_document();
  }
  if (!d) return;
  if (counted_pending || !(kind == image_data || kind == style_sheet_data || kind == cursor_data)) return;
  if (kind == style_sheet_data) count_up(d->pending_style_sheets);
  count_up(d->pending_resources);
  counted_pending = true;
}

}  // namespace html
