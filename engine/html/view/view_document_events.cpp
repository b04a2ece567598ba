// The events a document hears through its life in a view: created, parsed, ready, complete and
// load, and on its way out close request (which may veto), before-unload, unload.
#include "html/dom/document.h"
#include "html/view/event_behavior.h"

namespace html {

namespace {

// A document event comes from its target, with the reason and data given.
event_behavior& fill_document_event(event_behavior& e, int reason, const tool::value& data) {
  e.set_source(e.target.ptr());
  e.reason = reason;
  e.set_data(data);
  return e;
}

tool::value document_url_value(document* d) {
  const tool::string& url = d->get_url().href;
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.c_str()), url.length()));
  return tool::value::make_string(wide.to_slice());
}

}  // namespace

bool view::on_close_request(element* target, int reason) {
  event_behavior e(target, event_behavior::type_document_close_request);
  fill_document_event(e, reason, get_script_global());
  send_event(e);
  return (e.code & event::code_bit_17) == 0;
}

// Before-unload and unload: a frame's document hears it without propagation, then its host
// element; a top-level document once, propagating as usual, with the script global as data.
void view::send_unload_event(document* d, int code) {
  element* host = d->parent();
  if (!host) {
    event_behavior e(d, code);
    fill_document_event(e, 0, get_script_global());
    send_event(e);
    return;
  }
  event_behavior own(d, code);
  fill_document_event(own, 0, {});
  own.bubbling = 0;
  send_event(own);
  event_behavior at_host(host, code);
  fill_document_event(at_host, 0, {});
  at_host.set_source(d);
  at_host.bubbling = 0;
  send_event(at_host);
}

bool view::on_document_before_unload(document* d) {
  send_unload_event(d, event_behavior::type_document_before_unload);
  return true;
}

bool view::on_document_unload(document* d) {
  send_unload_event(d, event_behavior::type_document_unload);
  return true;
}

void view::on_document_created(document* d) {
  event_behavior e(d, event_behavior::type_document_created);
  fill_document_event(e, 0, document_url_value(d));
  send_event(e);
}

void view::on_document_parsed(document* d) {
  event_behavior e(d, event_behavior::type_document_parsed);
  fill_document_event(e, 0, {});
  send_event(e);
}

void view::on_document_ready(document* d, bool replaced) {
  d->state |= state::ready;
  {
    event_behavior e(d, event_behavior::type_document_ready);
    post_event(fill_document_event(e, replaced ? 1 : 0, document_url_value(d)), false);
  }
}

void view::on_document_complete(document* d) {
  {
    event_behavior e(d, event_behavior::type_document_complete);
    post_event(fill_document_event(e, 1, {}), false);
  }
  {
    event_behavior e(d, event_behavior::type_image_load);
    post_event(fill_document_event(e, 1, {}), false);
  }
}

}  // namespace html
