// Serving a request from the view's sources, in their order: the archives mounted on this
// view and its parents; the host's handler; the document's URL aliases (which rewrite the URL
// for the steps after) and its own archives; the parent view; the application's hook; the
// network for an http or https URL; the local schemes. The first that answers ends it.
//
// A remote document may not reach local resources: a request it makes for a URL of the file,
// home, res or this schemes, or of none, is refused before any source is tried and again after
// the aliases rewrote it. A navigation is judged by the document that started it; a document
// request without requester or initiator (the application's own) is not judged here.
#include "api/global_loader_hook.h"
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/markup/url_origin.h"
#include "html/view/debug_printf.h"
#include "html/view/local_sources.h"
#include "html/view/view.h"
#include "tool/url/url.h"

namespace html {

namespace {

constexpr int32_t archive_miss = 404;
constexpr int32_t refused_status = 403;

// The document whose origin decides what the request may reach, or null.
document* judging_document(view* v, request* r) {
  if (element* asker = r->requester.ptr()) return asker->get_owner_document();
  if (element* opener = r->initiator.ptr()) return opener->get_owner_document();
  if (r->kind == request::document_data) return nullptr;
  return v->get_document();
}

bool reaches_local(tool::chars url) { return reaches_local_resource(tool::url(url)); }

// Answers a refused request as a failed file open is answered.
bool refuse(view* v, request* r, tool::chars url, const document* judge) {
  tool::string shown(url);
  debug_printf(debug_source::dom, debug_severity::warning, "\"%s\" refused: the remote document %s may not load it\n",
               shown.c_str(), judge->get_url().href.c_str());
  return answer_failed(v, r, refused_status);
}

// The last added alias whose key begins the URL rewrites it.
tool::string apply_aliases(const document& d, const tool::string& url) {
  auto aliases = d.url_aliases.items();
  for (size_t i = aliases.length; i-- > 0;) {
    const tool::string& key = aliases[i].key;
    if (url.to_slice().starts_with(key.to_slice())) return aliases[i].val + url.to_slice().sub(key.length());
  }
  return url;
}

// Answers a request with the bytes a source found; no bytes (an archive's missing item) is
// a 404, completed like any other answer so that nobody waits for it.
void answer_with_bytes(view* v, request* r, tool::array<uint8_t>& bytes, bool set_status) {
  if (bytes.is_empty()) {
    answer_failed(v, r, archive_miss);
    return;
  }
  r->mapped.close();
  r->data = std::move(bytes);
  r->ok = true;
  if (set_status) r->status = 200;
  v->on_request_complete(r);
}

}  // namespace

bool view::serve_request(request* r) {
  tool::handle<request> keep(r);
  document* judge = judging_document(this, r);
  bool remote = judge && judge->is_remote();
  if (remote && reaches_local(r->url)) return refuse(this, r, r->url, judge);

  tool::array<uint8_t> bytes;
  if (find_mounted_data(r->url, bytes)) {
    answer_with_bytes(this, r, bytes, true);
    return true;
  }

  r->attach_view(this);
  if (host_delegate) {
    if (host_delegate->load_request(this, r)) {
      // A request the host refused is done already, as failed.
      if (r->is_done()) return true;
      r->ok = true;
      on_request_complete(r);
      return true;
    }
    if (request::is_set(r->host_delay)) r->mark_pending(this);
  }
  if (request::is_set(r->host_delay)) return false;

  element* asker = r->requester.ptr();
  document* d = asker ? asker->get_owner_document() : get_document();
  tool::string url = d ? apply_aliases(*d, r->url) : r->url;
  if (remote && reaches_local(url)) return refuse(this, r, url, judge);
  if (d && d->find_mounted(url, bytes)) {
    answer_with_bytes(this, r, bytes, false);
    return true;
  }

  if (view* parent = get_parent_view()) return parent->serve_request(r);

  if (engine_api::call_global_loader_hook(url, bytes) && !bytes.is_empty()) {
    answer_with_bytes(this, r, bytes, false);
    return true;
  }

  tool::url parsed(url.to_slice());
  if (is_network_url(parsed)) {
    r->mark_pending(this);
    send_network_request(r);
    return false;
  }
  return serve_local_request(this, r, url, parsed);
}

}  // namespace html
