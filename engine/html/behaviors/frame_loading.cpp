// How a frame exchanges its document: the old one asks its handlers first, then goes to a
// history or is unloaded; the new one is parsed under the frame element, keeping the origin of
// the request that brought it.
#include "html/behaviors/frame_ctl.h"

#include "html/dom/document.h"
#include "html/dom/svg_document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/event_behavior.h"
#include "html/view/mutation_scope.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr uint64_t frame_ready_state = 0x40000000;

// The request came from, or was judged as, a remote document's.
bool frame_request_remote(const request* r) {
  if (!r) return false;
  if (r->judged_remote || r->from_remote_source) return true;
  element* opener = r->initiator.ptr();
  document* d = opener ? opener->get_owner_document() : nullptr;
  return d && d->is_remote();
}

}  // namespace

bool frame_ctl::load_document(view* v, element* frame, tool::chars url, tool::bytes bytes, tool::chars encoding) {
  return replace_document(v, frame, url, bytes, encoding);
}

bool frame_ctl::unload_document(view* v, document* d) {
  if (!d) return false;
  tool::handle<document> keep(d);
  v->on_document_before_unload(d);
  mutation_scope scope(v, d);
  d->state &= ~frame_ready_state;
  v->on_document_unload(d);
  if (d->variables == this) d->variables = nullptr;
  d->remove_from_parent(true, v);
  d->attach_view(nullptr);
  return true;
}

bool frame_ctl::replace_document(view* v, element* frame, tool::chars url, tool::bytes bytes, tool::chars encoding) {
  if (bytes.empty()) return false;
  tool::handle<element> keep_frame(frame);
  tool::handle<document> old(hosted_document(frame));
  element* focus = v->focus_element.ptr();
  bool focus_inside = focus && focus->is_inside(frame, false);
  if (old && !v->on_close_request(old.ptr(), 2)) return true;
  pending.reset();
  if (old) {
    event_behavior push(frame, push_state_event);
    push.set_source(old.ptr());
    if (v->send_event(push))
      old->remove_from_parent(false, v);
    else
      unload_document(v, old.ptr());
  }
  tool::string address(url);
  istream in(bytes, address, v->is_debug_mode());
  tool::ustring wide_url = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(address.c_str()), address.length()));
  tool::handle<document> d;
  if (in.sniff_svg())
    d = new svg_document(wide_url, tag::id_svg);
  else
    d = new document(wide_url, tag::id_html);
  if (!encoding.empty()) in.set_encoding(encoding);
  else in.switch_to_utf8();
  tool::handle<request> brought = document_request;
  document_request.reset();
  d->remote_origin = frame_request_remote(brought.ptr());
  d->variables = this;
  d->debug_mode = debug_mode || frame->attributes.get_bool(attribute_id_of_cstr("debug-mode"), false);
  tool::ustring dir;
  if (frame->attributes.try_get(attribute::id_dir, dir) && !dir.is_empty()) d->attributes.set(attribute::id_dir, dir);
  d->attach_view(v);
  frame->append_child(d, v);
  d->current_request = brought;
  v->on_document_created(d.ptr());
  parse_document(v, in, d.ptr());
  if (!d->get_first_element_child() && d->is_empty_content()) return false;
  settle_document(v, frame, d.ptr(), bool(old));
  if (focus_inside) v->set_focus_guarded(d.ptr(), 0, false);
  return true;
}

void frame_ctl::settle_document(view* v, element* frame, document* d, bool replaced) {
  load_content_style(v, frame, d);
  d->create_layout_object(v);
  frame->ensure_style(v);
  v->on_document_ready(d, replaced);
  v->request_element_refresh(d, replaced ? 3 : 1);
  d->layout_as_root(v, frame->get_size());
  d->ensure_layout(v);
  if (d->pending_resources == document::count_unset || d->pending_resources == 0) v->on_document_complete(d);
  d->ready_state = 1;
}

}  // namespace html::behavior
