// The frame's requests, values, links and the state it exchanges with a history.
#include "html/behaviors/frame_ctl.h"

#include <iterator>

#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/form_ctl.h"
#include "html/behaviors/frame_set_ctl.h"
#include "html/behaviors/history_ctl.h"
#include "html/behaviors/style_bag_ctl.h"
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/view/debug_printf.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "tool/url/url.h"

namespace html::behavior {

namespace {

constexpr uint32_t disabled_state = 0x80;

// A "[id='x'],[name='x']" selector under the prefix; false for a name a selector cannot quote.
bool frame_name_selector(const char16_t* prefix, tool::wchars name, tool::ustring& out) {
  // Either character would end the quoted text early or start an escape inside it.
  for (char16_t c : name)
    if (c == u'\'' || c == u'\\') return false;
  // The prefix is repeated because the comma starts a new selector: "frame" and "main" give
  // "frame[id='main'],frame[name='main']".
  out = tool::ustring(prefix) + tool::wchars(u"[id='") + name + tool::wchars(u"'],") + tool::wchars(prefix) +
        tool::wchars(u"[name='") + name + tool::wchars(u"']");
  return true;
}

// Where a link's target is looked for: the nearest history around the frame, else the frame
// that holds this one, else the view's document.
element* frame_search_root(view* v, element* frame) {
  for (element* at = frame; at; at = at->parent())
    if (at->find_behavior(tool::chars("history"))) return at;
  // Starts at the parent, as the frame itself carries the "frame" behavior and would be found at
  // once.
  for (element* at = frame->parent(); at; at = at->parent())
    if (at->find_behavior(tool::chars("frame"))) return at;
  return v->get_document();
}

}  // namespace

tool::string frame_narrow(const tool::ustring& s) { return tool::string::construct_from_wide(s.to_slice()); }

frame_ctl::~frame_ctl() {
  frame_.reset();
  document_request.reset();
  pending.reset();
}

// A document counts as hosted only as the frame's first element child; fallback markup there, or
// no child at all, gives null.
document* frame_ctl::hosted_document(element* frame) {
  element* child = frame ? frame->get_first_element_child() : nullptr;
  return child && child->is_document() ? static_cast<document*>(child) : nullptr;
}

bool frame_ctl::attach(view* v, element* e) {
  frame_ = e;
  if (!e->get_owner_document()) return false;
  if (e->attributes.has(attribute::id_src)) {
    // The load is posted rather than run inside attach. The handle keeps the control alive until
    // then, and if the frame is detached meanwhile, frame_ is empty and load_src does nothing.
    tool::handle<frame_ctl> self(this);
    v->post_callback([self, v] { self->load_src(v); });
  }
  return true;
}

void frame_ctl::detach(view*, element* e) {
  release_document(e);
  frame_.reset();
}

// False means only that there is no frame or no owner document. An empty URL requests nothing, so
// the document shown stays, and a failed request still returns true.
bool frame_ctl::load_src(view* v) {
  element* frame = frame_.ptr();
  document* owner = frame ? frame->get_owner_document() : nullptr;
  if (!owner) return false;
  tool::string url = frame->attributes.get_url(owner->get_url().href.to_slice(), attribute::id_src);
  if (!url.is_empty()) request_document(v, frame, url.to_slice(), nullptr);
  return true;
}

bool frame_ctl::request_document(view* v, element* frame, tool::chars url, element* initiator) {
  int depth = 0;
  // Counts the documents around the frame, its own included: a frame in a document that is itself
  // hosted by a frame of the top document has depth 2. The limit ends the chain of a page that
  // frames itself.
  for (document* d = frame->get_owner_document(); d; d = d->enclosing_document()) ++depth;
  if (depth > max_nesting) {
    tool::string shown(url);
    debug_printf(debug_source::dom, debug_severity::warning, "frame: \"%s\" not loaded: frames nest deeper than %d\n",
                 shown.c_str(), max_nesting);
    return false;
  }
  tool::handle<request> r(new request(url, request::document_data));
  r->requester = frame;
  r->initiator = initiator;
  r->add_requester(v, frame);
  // Set before the request goes out, so that its answer is recognised in on_data_arrived and an
  // earlier request still running counts as overtaken.
  pending = r;
  return v->load_request_async(r.ptr());
}

void frame_ctl::on_attribute_changed(view* v, element*, uint32_t attribute_id) {
  if (attribute_id == attribute::id_src) load_src(v);
}

// Sees the requests of the frame and of what lies in it. A document request for this frame becomes
// the pending one even when another frame's control made it, as follow_link does for a named
// target.
bool frame_ctl::on_data_request(view* v, element* e, request* r) {
  element* target = r->requester.ptr();
  if (r->kind == request::document_data && target == e) {
    pending = r;
  } else if (target && target == hosted_document(e) && r->url.to_slice().starts_with(tool::chars("parent:"))) {
    document* owner = e->get_owner_document();
    // The 7 characters of "parent:" are cut and the rest is resolved against the outer document:
    // "parent:logo.png" names the logo.png next to the page that holds the frame.
    if (owner) r->url = tool::url::combine(owner->get_url().href.to_slice(), r->url.to_slice().sub(7));
  }
  r->add_requester(v, e);
  v->on_request_script_hook(e, r);
  return false;
}

bool frame_ctl::on_data_arrived(view* v, element* e, request* r) {
  r->add_requester(v, e);
  if (r->kind != request::document_data || request::is_set(r->consumed)) return false;
  // An older load of this frame, overtaken by a newer one: dropped.
  if (r != pending.ptr()) {
    // Only this frame's own stale answer is marked consumed; a request of some other element is
    // left for its requester to handle.
    if (r->requester.ptr() == e) r->consumed = 1;
    return false;
  }
  // The request stays in pending afterwards, so this mark is what stops the same answer from being
  // loaded twice.
  r->consumed = 1;
  // What the frame showed before any document (its fallback markup) goes with the first
  // answer, even one without data.
  if (!hosted_document(e) && e->child_count() > 0) e->remove_children_range(0, e->child_count(), v);
  document_request = r;
  load_document(v, e, r->get_effective_url().to_slice(), r->data_bytes(), r->charset.to_slice());
  return false;
}

// A string is a URL, relative to the outer document, and goes through a request. Bytes are the
// document's own content, loaded at once as UTF-8 with the outer document's URL. Other types
// change nothing, though true is returned.
bool frame_ctl::set_value(view* v, element* e, const tool::value& val) {
  document* owner = e->get_owner_document();
  if (!owner) return true;
  if (val.is_string()) {
    tool::string url = tool::url::combine(owner->get_url().href.to_slice(), frame_narrow(val.get_string()).to_slice());
    request_document(v, e, url.to_slice(), nullptr);
  } else if (val.type() == tool::value::t_bytes) {
    load_document(v, e, owner->get_url().href.to_slice(), val.get_bytes(), tool::chars("utf-8"));
  }
  return true;
}

bool frame_ctl::get_value(view*, element* e, tool::value& out) {
  document* d = hosted_document(e);
  if (!d) return false;
  const tool::string& href = d->get_url().href;
  tool::ustring url = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(href.c_str()), href.length()));
  out = tool::value::make_string(url.to_slice(), tool::value::string_url);
  return true;
}

bool frame_ctl::is_focusable(const element* e) const { return (e->state & disabled_state) == 0; }

void frame_ctl::on_size(view* v, element* e) {
  document* d = hosted_document(e);
  if (!d) return;
  d->layout_as_root(v, e->get_size());
}

bool frame_ctl::on_event(view* v, element* e, event& ev) {
  document* d = hosted_document(e);
  if (!d || ev.get_group() != event_group::behavior) return false;
  // The code also carries flags, such as handled, which the mask strips before comparing.
  int code = ev.get_code() & event::type_mask;
  if (code == unload_event && !ev.is_sinking()) return unload_document(v, d);
  // The hosted document leaves its links to the frame.
  if (code == navigate_event && !ev.is_sinking()) {
    element* link = ev.target.ptr();
    // A link in a frame nested deeper has another owner document and belongs to the frame hosting
    // that one.
    if (!link || link->get_owner_document() != d) return false;
    return follow_link(v, e, ev);
  }
  return false;
}

// Tries in order: an anchor within the hosted document, a named frame, then this frame itself.
// Returning true goes with marking the event handled; false leaves the link to others, as for an
// empty URL or a bare "#".
bool frame_ctl::follow_link(view* v, element* frame, event& ev) {
  document* d = hosted_document(frame);
  tool::value data = ev.get_data();
  if (!data.is_map()) return false;
  tool::string url = frame_narrow(data.get_item(tool::value::make_string(tool::wchars(u"url"))).get_string());
  tool::ustring target = data.get_item(tool::value::make_string(tool::wchars(u"target"))).get_string();
  if (url.is_empty() || url == "#") return false;
  tool::url parsed(url.to_slice());
  tool::ustring selector;
  // Holds for a URL that is nothing but an anchor. The anchor is unescaped first, so "#a%20b"
  // looks for the id or name "a b".
  if (!parsed.anchor.is_empty() && parsed.host.is_empty() && parsed.path.is_empty() && parsed.port == 0 &&
      frame_name_selector(u"", tool::url::unescape_w(parsed.anchor.to_slice()).to_slice(), selector)) {
    if (element* place = select_first(v, d, selector.to_slice(), false, false)) {
      // Sent before scrolling, while the document still has the position the link was clicked at.
      event_behavior push(frame, push_state_event);
      push.set_source(d);
      v->send_event(push);
      if (element* scroller = place->find_scrollable_ancestor(v, false)) scroller->scroll_element_into_view(v, place, true, 0, false);
      ev.code |= event::handled;
      return true;
    }
    // A missing anchor loads the document's own URL with it.
    tool::chars own = d->get_url().href.to_slice();
    // Cuts the old anchor off: at "page.htm#one" a link to "#two" becomes "page.htm#two".
    for (size_t i = 0; i < own.length; ++i)
      if (own[i] == '#') own = own.sub(0, i);
    url = tool::string(own) + url.to_slice();
  }
  // Names such as "_blank" are not frame names and are left to others. An anchor found above has
  // already been followed, whatever the target.
  if (!target.is_empty() && target[0] == u'_') return false;
  // A name that cannot be quoted or matches no frame falls through, and the link loads in this
  // frame.
  if (!target.is_empty() && frame_name_selector(u"frame", target.to_slice(), selector))
    if (element* named = select_first(v, frame_search_root(v, frame), selector.to_slice(), false, false)) {
      request_document(v, named, url.to_slice(), ev.target.ptr());
      ev.code |= event::handled;
      return true;
    }
  if (!frame->parent()) return false;
  request_document(v, frame, url.to_slice(), ev.target.ptr());
  ev.code |= event::handled;
  return true;
}

bool frame_ctl::on_method_call(view* v, element* e, method_params& call) {
  // The kind must be checked first, as the cast below relies on the call being a frame_state.
  if (call.call_kind != frame_state::exchange) return false;
  return exchange_state(v, e, static_cast<frame_state&>(call));
}

bool frame_ctl::exchange_state(view* v, element* frame, frame_state& record) {
  tool::handle<element> current(hosted_document(frame));
  gool::point scroll = current ? current->get_scroll_position(v) : gool::point();
  element* focus = v->focus_element.ptr();
  tool::handle<element> focused(focus && current && focus->is_inside(current.ptr(), true) ? focus : nullptr);
  gool::size dimension = frame->get_size();
  if (record.doc && record.doc == current) {
    // At once, ending a smooth scroll still under way (an anchor just followed).
    v->on_scroll(record.scroll, current.ptr(), view::scroll_instant, false, false);
  } else {
    if (current) current->remove_from_parent(false, v);
    if (record.doc) {
      record.doc->remove_from_parent(false, v);
      record.doc->reset_owner();
      if (record.doc->is_document()) static_cast<document*>(record.doc.ptr())->variables = this;
      frame->append_child(record.doc, v);
      if (dimension != record.dimension) record.doc->layout_as_root(v, dimension);
      record.doc->scroll_to_point(v, record.scroll);
    }
    v->refresh_element_area(frame, {});
  }
  element* restore = record.focus && record.focus->get_document_view() ? record.focus.ptr()
                     : record.doc                                      ? record.doc.ptr()
                                                                       : frame;
  if (focused || record.focus) v->set_focus_guarded(restore, 0, false);
  record.doc = current;
  record.focus = focused;
  record.scroll = scroll;
  record.dimension = dimension;
  return true;
}

void register_frame_behaviors(const char* name) {
  static constexpr factory_row rows[] = {{"frame", register_named_factory<frame_ctl>},
                                         {"history", register_named_factory<history_ctl>},
                                         {"frame-set", register_named_factory<frame_set_ctl>},
                                         {"form", register_named_factory<form_ctl>},
                                         {"style-bag", register_named_factory<style_bag_ctl>}};
  register_factory_row({rows, std::size(rows)}, name);
}

}  // namespace html::behavior
