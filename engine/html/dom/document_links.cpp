// What the document does with the behavior records nobody below consumed: a hyperlink click
// becomes a navigation request, which scrolls to an anchor, loads into a named frame, goes to
// the system shell or replaces the document; an element's "command" attribute runs; focus and
// bring-into-view requests are carried out; its own close request and before-unload records are
// offered to every element of the document.
#include "html/behaviors/behavior_settings.h"
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/request.h"
#include "html/markup/url_origin.h"
#include "html/view/event_command.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "tool/os/os_info.h"
#include "tool/url/url.h"

namespace html {

namespace {

enum link_code : int {
  link_click = 0, link_button_click = 11, link_focus = 34, link_navigate = 127, link_hyperlink_click = 128,
  link_scroll_into_view = 146,
  // What the document's elements hear of its close request and of its coming unload.
  chain_close_request = 199, chain_before_unload = 200,
};

tool::value link_key(const char16_t* name) { return tool::value::make_string(tool::wchars(name)); }

tool::ustring link_wide(const tool::string& s) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(s.c_str()), s.length()));
}

// Remote documents may have the shell open web and mail addresses only; local ones anything.
bool link_shell_allowed(const document* d, const tool::url& u) {
  return !d->is_remote() || is_web_or_mail_address(u);
}

// The frame the target names, from this document up through the documents holding it.
element* link_find_frame(view* v, document* d, const tool::ustring& target) {
  tool::ustring selector;
  for (const char16_t* kind : {u"frame[id='", u"frame[name='", u"iframe[id='", u"iframe[name='"}) {
    if (!selector.is_empty()) selector.append(tool::wchars(u","));
    selector.append(tool::wchars(kind));
    selector.append(target.to_slice());
    selector.append(tool::wchars(u"']"));
  }
  for (document* at = d; at; at = at->enclosing_document())
    if (element* frame = select_first(v, at, selector.to_slice(), false, false)) return frame;
  return nullptr;
}

// The name or id an anchor link points at, quoted for a selector; false when it cannot be.
bool link_anchor_selector(const tool::string& anchor, tool::ustring& out) {
  tool::ustring name = tool::url::unescape_w(anchor.to_slice());
  for (char16_t c : name.to_slice())
    if (c == u'\'' || c == u'\\') return false;
  out = tool::ustring(u"[id='") + name.to_slice() + tool::wchars(u"'],[name='") + name.to_slice() + tool::wchars(u"']");
  return true;
}

// A record of the document offered to the default handling of its elements; true when one
// took it.
bool link_offer_to_elements(view* v, document* d, int code, int reason, const tool::value& data) {
  event_behavior offer(d, code);
  offer.reason = reason;
  offer.set_data(data);
  d->handle_activate_chain(v, offer);
  return offer.is_handled();
}

}  // namespace

bool document::handle_behavior_event(view* v, event& e) {
  if (element::handle_behavior_event(v, e)) return true;
  return v && handle_behavior_default(v, e);
}

bool document::handle_behavior_default(view* v, event& e) {
  element_handle target(e.target.ptr());
  switch (e.get_code()) {
    case event_behavior::type_document_close_request:
      if (target.ptr() != this || !link_offer_to_elements(v, this, chain_close_request, 1, e.get_data())) return false;
      e.code |= event::handled;
      return true;
    case event_behavior::type_document_before_unload:
      if (target.ptr() == this) link_offer_to_elements(v, this, chain_before_unload, 3, {});
      return false;
    case link_hyperlink_click: {
      if (!e.get_source() || !target) return false;
      tool::ustring href = target->attributes.get(attribute::id_href);
      tool::ustring url = !href.is_empty() && href[0] == u'#' ? href : link_wide(tool::url::combine_slice_w(get_url().href.to_slice(), href.to_slice()));
      tool::ustring where;
      behavior::read_attribute(target.ptr(), tool::chars("target"), where);
      event_behavior navigate(target.ptr(), link_navigate);
      navigate.set_source(target.ptr());
      navigate.reason = static_cast<event_behavior&>(e).reason;
      tool::value data = tool::value::make_map();
      data.set_map_item(link_key(u"url"), tool::value::make_string(url.to_slice()));
      data.set_map_item(link_key(u"target"), tool::value::make_string(where.to_slice()));
      navigate.set_data(data);
      return v->send_event(navigate);
    }
    case link_navigate: return navigate_to(v, e.get_data());
    case link_click:
    case link_button_click: {
      if (!e.get_source() || !target) return false;
      tool::ustring command = target->attributes.get(attribute_id_of_cstr("command"));
      if (command.is_empty()) return false;
      event_command query(e.get_source(), event_command::type_check);
      query.set_source(target.ptr());
      query.command_name = command;
      if (!v->send_event(query)) return false;
      event_command exec(e.get_source(), event_command::type_exec);
      exec.set_source(target.ptr());
      exec.command_name = command;
      return v->send_event(exec);
    }
    case link_focus:
      if (!e.get_source() || !target) return false;
      v->set_focus_guarded(target.ptr(), 0, false);
      return true;
    case link_scroll_into_view:
      // The same record announces an access key: answering it would stop the key's click or
      // focus, so the target is only brought into view.
      if (target)
        if (element* scroller = target->find_scrollable_ancestor(v, false)) scroller->scroll_element_into_view(v, target.ptr(), false, 0, false);
      return false;
    default: return false;
  }
}

bool document::navigate_to(view* v, const tool::value& data) {
  if (!data.is_map()) return false;
  tool::string url = tool::string::construct_from_wide(data.get_item(link_key(u"url")).get_string().to_slice());
  tool::ustring target = data.get_item(link_key(u"target")).get_string();
  if (url.is_empty() || url == "#") return false;
  // A frame's own behavior follows the links of the document it hosts.
  if (element* host = parent(); host && host->find_behavior(tool::chars("frame"))) return false;
  tool::url parsed(url.to_slice());
  if (!parsed.anchor.is_empty() && parsed.host.is_empty() && parsed.path.is_empty() && parsed.port == 0) {
    tool::ustring selector;
    if (link_anchor_selector(parsed.anchor, selector))
      if (element* place = select_first(v, this, selector.to_slice(), false, false)) {
        if (element* scroller = place->find_scrollable_ancestor(v, false)) scroller->scroll_element_into_view(v, place, true, 0, false);
        return true;
      }
  }
  if (target == u"@system" || target == u"system") {
    if (!link_shell_allowed(this, parsed)) return false;
    tool::ustring path = parsed.scheme == "file" || parsed.scheme == "home" ? tool::url::to_file_path_a(url.to_slice())
                                                                            : link_wide(url);
    return !path.is_empty() && tool::shell_open(path.to_slice(), tool::wchars());
  }
  if (!target.is_empty() && target[0] == u'_') return false;
  if (!target.is_empty()) {
    if (element* frame = link_find_frame(v, this, target)) {
      tool::handle<request> r(new request(url.to_slice(), request::document_data));
      r->requester = frame;
      r->initiator = this;
      v->load_request_async(r.ptr());
      return true;
    }
  }
  if (is_top_level()) return v->load_url(url.to_slice(), this);
  if (element* host = get_layout_parent(); host && host->is_connected()) {
    tool::handle<request> r(new request(url.to_slice(), request::document_data));
    r->requester = host;
    r->initiator = this;
    v->load_request_async(r.ptr());
    return true;
  }
  return false;
}

}  // namespace html
