// Serving a request from the view's sources, in their order: the archives mounted on this
// view and its parents; the host's handler; the document's URL aliases (which rewrite the URL
// for the steps after) and its own archives; the parent view; the application's hook; the
// network for an http or https URL; the local schemes. The first that answers ends it.
//
// A remote document may not reach local resources: a request it makes for a URL of the file,
// home, res or this schemes, or of none, is refused before any source is tried and again after
// the aliases rewrote it; so is a path of the application's archive that climbs out of it. A
// request is judged by the documents of the element that wants the data and of the one that
// started it, remote when either is; a resource that names neither is the view's document's.
// A document request that names no live element and not the host (frames, pages and windows
// that lost or never had an opener) is judged remote, and so is one that markup from outside
// this machine made (an include in a remote page), whatever document holds that markup.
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

document* owner_of(const tool::weak_handle<element>& e) {
  element* live = e.ptr();
  return live ? live->get_owner_document() : nullptr;
}

// Whether the request is judged as a remote document's; judge is the remote document among
// its askers, null for remote markup's request and for a document request that names none.
bool judging_document(view* v, const request* r, const document*& judge) {
  judge = nullptr;
  if (r->asked_by_host) return false;
  document* requester = owner_of(r->requester);
  document* initiator = owner_of(r->initiator);
  bool named_none = !requester && !initiator;
  if (named_none && r->kind != request::document_data) requester = v->get_document();
  for (document* d : {requester, initiator}) {
    if (d && d->is_remote()) {
      judge = d;
      return true;
    }
  }
  return r->from_remote_source || (named_none && r->kind == request::document_data);
}

// A path of the application's archive ("this://app/") that, decoded, climbs out of it.
bool climbs_out_of_archive(tool::chars url) {
  if (!url.starts_with(tool::chars("this:"))) return false;
  return tool::url::path_climbs_out(tool::url(url).path);
}

// Refuses the URL when the request may not have it, answered as a failed file open is: a local
// resource for a request judged remote, or a path that climbs out of the application's
// archive. True when refused.
bool refused(view* v, request* r, tool::chars url, bool remote, const document* judge) {
  bool climbs = climbs_out_of_archive(url);
  if (!climbs && !(remote && reaches_local_resource(tool::url(url)))) return false;
  tool::string shown(url);
  if (climbs)
    debug_printf(debug_source::dom, debug_severity::warning, "\"%s\" refused: its path climbs out of its root\n",
                 shown.c_str());
  else if (judge)
    debug_printf(debug_source::dom, debug_severity::warning, "\"%s\" refused: the remote document %s may not load it\n",
                 shown.c_str(), judge->get_url().href.c_str());
  else if (r->from_remote_source)
    debug_printf(debug_source::dom, debug_severity::warning, "\"%s\" refused: remote markup may not load it\n", shown.c_str());
  else
    debug_printf(debug_source::dom, debug_severity::warning, "\"%s\" refused: a request that names no document may not load it\n",
                 shown.c_str());
  answer_failed(v, r, refused_status);
  return true;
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
  const document* judge;
  bool remote = judging_document(this, r, judge);
  if (remote) r->judged_remote = true;
  if (refused(this, r, r->url, remote, judge)) return true;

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
  if (refused(this, r, url, remote, judge)) return true;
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
