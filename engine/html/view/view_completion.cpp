// The delivery of a completed request on the view's thread: the view that issued it takes it;
// the requester stops being busy; zip data is mounted; then the request's callbacks, the
// host and the view's own completion may consume it, and otherwise the data goes to the
// requesting element, or becomes the view's document. Only markup becomes an element's
// content: an image, a style sheet or a cursor goes to its document's handler of that kind,
// and other resources are offered to the requester's behaviors.
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/view/view.h"

namespace html {

namespace {

bool carries_markup(const request& r) { return r.kind == request::document_data || r.kind == request::raw_data; }

// A resource that arrived for an element: its behaviors are offered it, then its document
// takes the kinds it keeps (and offers it to the document's behaviors).
bool deliver_resource(view* v, element* asker, request* r) {
  document* d = asker->get_owner_document();
  if (asker != d) v->notify_data_arrived(asker, r);
  if (d) d->on_request_complete(v, r);
  return false;
}

}  // namespace

bool view::on_request_done(request* r) {
  tool::handle<request> keep(r);
  r->delivered = true;
  r->detach_from_view();
  if (request::is_set(r->handled)) return true;
  view* issuer = r->issuing_view.ptr();
  if (issuer && issuer != this) return issuer->on_request_done(r);
  element* asker = r->requester.ptr();
  // Whatever the kind: mark_pending made the requester busy for every kind.
  if (asker) asker->clear_state(this, r->data_bytes().empty() ? state::busy : state::busy | state::incomplete);
  mount_archive_data(r);
  // Seen by the view's completion hook before a callback consumes it.
  r->add_requester(this, nullptr);
  if (r->run_callbacks() || on_request_complete(r) || r->sync) return true;
  if (asker && asker->get_document_view())
    return carries_markup(*r) ? asker->on_data_arrived(this, r) : deliver_resource(this, asker, r);
  if (r->kind == request::document_data) return load_request(r);
  // Nothing asked for the data: the document's behaviors may take it, but it is not put into
  // the document as markup.
  if (document* d = get_document()) notify_data_arrived(d, r);
  return false;
}

bool view::load_request_async(request* r) {
  tool::handle<request> keep(r);
  if (!load_request_sync(r, false)) return false;
  return on_request_done(r);
}

}  // namespace html
