// Document loading: a URL or a finished request becomes the view's document through the markup
// stream, after the old document was closed and unloaded; and the view's first document from
// its window's creation parameters.
#include "api/engine_options.h"
#include "html/dom/document.h"
#include "html/dom/svg_document.h"
#include "html/markup/istream.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/current_view.h"
#include "html/view/event_behavior.h"
#include "html/view/event_names.h"
#include "html/view/window_params.h"

namespace html {

document* view::get_document() const { return current_document.ptr(); }

bool view::is_debug_mode() const {
  if (debug_mode == 0 || debug_mode == 1) return debug_mode == 1;
  return engine_api::get_engine_option(engine_api::option::debug_mode) != 0;
}

namespace {

bool loading_document_request(view* v, request* r) {
  tool::handle<request> keep(r);
  if (!v->load_request_sync(r, false) || r->data_bytes().empty()) return false;
  return v->load_request(r);
}

}  // namespace

bool view::load_url(tool::chars url) {
  tool::handle<request> r(new request(url, request::document_data));
  r->asked_by_host = true;
  return loading_document_request(this, r.ptr());
}

bool view::load_url(tool::chars url, element* initiator) {
  tool::handle<request> r(new request(url, request::document_data));
  r->initiator = initiator;
  return loading_document_request(this, r.ptr());
}

bool view::load_request(request* r) {
  tool::handle<request> keep(r);
  r->notify_view = this;
  tool::bytes bytes = r->data_bytes();
  if (!bytes.empty()) {
    current_request = r;
    istream in(bytes, r->get_effective_url(), is_debug_mode());
    load_document_from_stream(in);
  }
  return true;
}

void view::apply_creation_params(const window_params& params) {
  rtl = params.rtl != 255 && params.rtl != 0;
  set_parent_view(params.parent.ptr());
  implicit_parent = params.implicit_parent != 0 ? 1 : 0;
  set_detached_from_owner(params.detached_from_owner != 0);
  set_quit_on_destroy(params.quit_on_destroy != 0);
  set_window_kind(params.kind);
  view* parent = params.parent.ptr();
  if (parent && parent->is_debug_mode())
    set_debug_mode(true);
  else if (params.debug != 255)
    set_debug_mode(params.debug != 0);
  else
    set_debug_mode(engine_api::get_engine_option(engine_api::option::debug_mode) != 0);
  if (params.layered) layered_style = 1;
  init_media_vars();
  // Laying the first document out at once comes with the window's update queue.
  load_initial_document(params);
}

bool view::load_initial_document(const window_params& params) {
  if (params.url.is_empty() && params.data_length == 0) return false;
  // A window a script opened names its opener, whose document judges the URL and passes its
  // origin on; without one, a window made from parameters shows the host's bytes, or a URL
  // that no document vouches for.
  tool::handle<request> r(new request(params.url, request::document_data));
  r->initiator = params.opener.ptr();
  r->asked_by_host = params.host_asked != 0;
  if (params.data_length != 0) {
    r->asked_by_host = !params.opener;
    r->method = "-push-";
    r->mapped.close();
    r->data.assign(tool::bytes(params.data, size_t(params.data_length)));
  } else if (!load_request_sync(r.ptr(), true)) {
    return false;
  }
  load_request(r.ptr());
  on_request_complete(r.ptr());
  return true;
}

namespace {

// Sets the busy state for a scope and restores the saved one.
class loading_busy_scope {
public:
  explicit loading_busy_scope(view* v) : view_(v), saved_(v->busy_state) { v->busy_state = 1; }
  ~loading_busy_scope() { view_->busy_state = saved_; }
  loading_busy_scope(const loading_busy_scope&) = delete;
  loading_busy_scope& operator=(const loading_busy_scope&) = delete;

private:
  view* view_;
  int32_t saved_;
};

// Whether the request was judged remote when served, or started by a remote document (asked
// before that document goes).
bool loading_opened_by_remote(const request* r) {
  if (r && r->judged_remote) return true;
  element* opener = r ? r->initiator.ptr() : nullptr;
  document* d = opener ? opener->get_owner_document() : nullptr;
  return d && d->is_remote();
}

}  // namespace

void view::load_document_from_stream(istream& in) {
  bool remote_opener = loading_opened_by_remote(current_request.ptr());
  loading_busy_scope busy(this);
  current_view_scope scope(this);
  tool::handle<view> keep(this);
  tool::handle<document> old = current_document;
  if (!unload_document(false)) return;
  if (destroying) return;
  restyle_on_resize = 0;
  tool::ustring url = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(in.url.c_str()), in.url.length()));
  tool::handle<document> d;
  if (in.sniff_svg())
    d = new svg_document(url, tag::id_svg);
  else
    d = new document(url, tag::id_html);
  current_document = d;
  d->remote_origin = remote_opener;
  d->debug_mode = is_debug_mode();
  d->current_request = current_request;
  current_request = nullptr;
  d->attach_view(this);
  if (rtl)
    d->state = (d->state | state::rtl) & ~uint64_t(state::ltr);
  else
    d->state &= ~uint64_t(state::rtl);
  d->internal_flags |= flag::states_derived;
  on_document_created(d.ptr());
  parse_document(this, in, d.ptr());
  update_window_from_document(d.ptr());
  // The ready step (scripts) sees the document styled and laid out for the client area.
  layout_document(true);
  // Shown whole: the parser queued no updates of its own for it.
  update_rect({});
  on_document_ready(d.ptr(), bool(old));
  event_behavior changed(nullptr, event_behavior::type_content_change);
  changed.reason = old ? 3 : 1;
  post_event(changed, false);
  if (d->pending_resources == document::count_unset || d->pending_resources == document::count_unset + 1 ||
      d->pending_resources == 0)
    on_document_complete(d.ptr());
  d->ready_state = 1;
  apply_root_attribute(d.ptr());
}

bool view::unload_document(bool forced) {
  if (!current_document) return true;
  drain_posted(false);
  tool::handle<document> d = current_document;
  if (!d) return true;
  if (!forced && !on_close_request(d.ptr(), 2)) return false;
  on_document_before_unload(d.ptr());
  {
    tool::auto_lock guard(pending_lock);
    abort_pending_requests();
    if (!forced) accepting = true;
  }
  stop_all_animations();
  clear_element_timers();
  drain_posted(false);
  {
    tool::auto_lock guard(lock);
    posted_events.clear();
    posted_functors.clear();
  }
  hover_element.reset();
  modal_root.reset();
  d->state &= ~uint64_t(state::ready);
  on_document_unload(d.ptr());
  tool::handle<event_behavior> closing = make_behavior_event(d.ptr(), u"close");
  send_event(*closing);
  d->dispose_node(this);
  d->attach_view(nullptr);
  if (current_document == d) current_document = nullptr;
  return true;
}

}  // namespace html
