// A window whose content a script gave as a vnode: its first document is made empty, with the
// URL and origin of its opener's document, gets its script context, is patched from the vnode
// and then goes through the ready pass.
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "html/view/window_params.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/style_declared.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/runtime/xview.h"
#include "xdomjs/modules/window_object.h"

namespace qjs {
namespace {

script_proxy* held_script_value(const tool::value& v) {
  auto* proxy = v.type() == tool::value::t_object ? dynamic_cast<script_proxy*>(v.get_object()) : nullptr;
  return proxy && proxy->is_live() ? proxy : nullptr;
}

script_proxy* vnode_content(const tool::value& content) {
  script_proxy* proxy = held_script_value(content);
  return proxy && is_vnode(proxy->engine_context(), proxy->held()) ? proxy : nullptr;
}

}  // namespace

// The creating script's values: its Window object is bound to the view before the first
// document runs its scripts, so that "Window.this" there is that object.
void xview::take_creation_values(const html::window_params& params) {
  if (script_proxy* parameters = held_script_value(params.parameters)) creation_parameters = hvalue(parameters->held());
  if (script_proxy* object = held_script_value(params.script_object))
    bind_window_object(object->engine_context(), object->held(), this);
}

bool xview::load_initial_document(const html::window_params& params) {
  take_creation_values(params);
  script_proxy* content = vnode_content(params.content);
  if (!content) return html::view::load_initial_document(params);
  // The document that asked for the window gives its URL and origin; else the parent's.
  html::element* asked_by = params.opener.ptr();
  html::document* opener = asked_by ? asked_by->get_owner_document()
                                    : params.parent ? params.parent->get_document() : nullptr;
  tool::string url = opener ? opener->get_url().compose() : tool::string("about:blank");
  tool::handle<html::document> d(new html::document(
      tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.c_str()), url.length())),
      html::tag::id_html));
  current_document = d;
  // A window that a remote document made is remote, whatever URL its opener had.
  d->remote_origin = opener && opener->is_remote();
  d->debug_mode = params.parent ? params.parent->is_debug_mode() : is_debug_mode();
  d->attach_view(this);
  on_document_created(d.ptr());
  if (context* c = context_of(d.ptr())) {
    hvalue vnode(content->held());
    run_reported(*c, [&] { reactor_patch(*c, d.ptr(), vnode.get(), false); });
  }
  on_document_ready(d.ptr(), true);
  apply_root_attribute(d.ptr());
  return true;
}

}  // namespace qjs
