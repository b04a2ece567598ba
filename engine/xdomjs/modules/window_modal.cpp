// Modal runs: "modal" runs a given Window, or a dialog built from a parameter
// object, or the built-in message box "trovex:msgbox.htm" with the whole object as its
// parameters, over the window it is called on, and answers the dialog's close value, which
// the run reads and clears. The dialog's first document names the calling document as
// initiator, so a remote page's dialogs are remote and its local URLs are refused.
#include "html/dom/document.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/modules/window_object.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

constexpr uint16_t dialog_window_type = 6;
constexpr int32_t centred_on_parent = -5;
constexpr const char* message_box_url = "trovex:msgbox.htm";

// Runs the view modally; its close value when the run reported one, else undefined.
JSValue run_and_take(JSContext* ctx, tool::handle<html::view> v) {
  bool reported = v->run_modal();
  auto* x = dynamic_cast<xview*>(v.ptr());
  hvalue value = x ? x->take_close_value() : hvalue();
  return reported ? value.dup(ctx) : JS_UNDEFINED;
}

bool truthy_prop(xcontext& xc, JSValueConst options, const char* name) {
  hvalue v = xc.get_prop(options, name);
  return !v.is_empty() && JS_ToBool(xc.engine_context(), v.get()) > 0;
}

// The request's data through the parent view, waited for; false when nothing came.
bool load_through(html::view* parent, html::request* r) {
  return parent->load_request_sync(r, true) && r->ok && !r->data_bytes().empty();
}

void take_request_data(html::window_params& p, html::request& r) {
  tool::bytes data = r.data_bytes();
  p.data = data.start;
  p.data_length = data.length;
}

// The message box's title: a virtual node's "caption" attribute, a plain object's "caption",
// else the message type (the page leaves its document without a title).
tool::ustring message_box_caption(JSContext* ctx, JSValueConst options) {
  xcontext xc(ctx);
  if (is_vnode(ctx, options)) {
    hvalue props = vnode_props(ctx, options);
    if (!props.is_empty()) {
      hvalue caption = xc.get_prop(props.get(), "caption");
      if (!caption.is_empty()) return js_to_wstring(ctx, caption.get());
    }
    tool::string tag = vnode_tag_text(ctx, options);
    return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(tag.c_str()), tag.length()));
  }
  hvalue caption = xc.get_prop(options, "caption");
  if (!caption.is_empty()) return js_to_wstring(ctx, caption.get());
  return xc.get_wstring_prop(options, "type", u"information");
}

// Step 5: the built-in page, loaded through the parent view; false when it cannot be.
bool read_message_box(JSContext* ctx, JSValueConst options, html::window_params& p, tool::handle<html::request>& r) {
  r = new html::request(tool::chars(message_box_url), html::request::document_data);
  r->initiator = p.opener.ptr();
  if (!load_through(p.parent.ptr(), r.ptr())) return false;
  p.parameters = held_for_window(ctx, options);
  p.alignment = centred_on_parent;
  take_request_data(p, *r);
  p.url = message_box_url;
  p.direct = 0;
  p.caption = message_box_caption(ctx, options);
  return true;
}

// Steps 6 and 7: a dialog page given by "url" or "html".
void read_dialog(JSContext* ctx, JSValueConst options, html::window_params& p, tool::handle<html::request>& r) {
  xcontext xc(ctx);
  html::document* caller = xc.get_document();
  hvalue url = xc.get_prop(options, "url");
  p.url = url.is_empty() ? tool::string() : js_to_string(ctx, url.get());
  if (!p.url.is_empty()) p.url = resolve_window_url(caller->get_url(), p.url);
  r = new html::request(p.url.to_slice(), html::request::document_data);
  r->initiator = caller;
  if (!read_inline_content(ctx, options, p, *r)) {
    if (p.url.is_empty() || !load_through(p.parent.ptr(), r.ptr())) {
      tool::string message("file not found: ");
      message += p.url.to_slice();
      throw om::type_error(message.c_str());
    }
    take_request_data(p, *r);
    p.url = r->get_effective_url();
  }
  p.caption = xc.get_wstring_prop(options, "caption", u"");
  hvalue alignment = xc.get_prop(options, "alignment");
  p.alignment = alignment.is_empty() ? centred_on_parent : js_to_int(ctx, alignment.get());
  p.screen = xc.get_int_prop(options, "screen");
  p.width = xc.get_int_prop(options, "width");
  p.height = xc.get_int_prop(options, "height");
  p.x = xc.get_int_prop(options, "x");
  p.y = xc.get_int_prop(options, "y");
  p.client_size = truthy_prop(xc, options, "client") ? 1 : 0;
  hvalue direct = xc.get_prop(options, "direct");
  p.direct = direct.is_empty() ? 0 : JS_ToBool(ctx, direct.get()) > 0 ? 1 : 0;
  p.parameters = held_for_window(ctx, xc.get_prop(options, "parameters").get());
}

// Step 4: type, parent and debug.
void read_dialog_frame(JSContext* ctx, JSValueConst options, html::view* parent, html::window_params& p) {
  xcontext xc(ctx);
  p.set_kind(uint16_t(uint8_t(xc.get_type_prop(options, dialog_window_type))));
  p.parent = parent;
  set_record_caller(ctx, p);
  p.debug = parent->is_debug_mode() ? 1 : 0;
  hvalue debug = xc.get_prop(options, "debug");
  if (!debug.is_empty()) p.debug = js_to_int(ctx, debug.get()) != 0 ? 1 : 0;
}

}  // namespace

namespace window_member {

JSValue modal(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> parent(window_of(self));
  xcontext xc(ctx);
  if (!xc.get_document()) return JS_UNDEFINED;
  if (parent->is_closing()) throw om::type_error("parent window is closing");
  JSValueConst options = arg_at(argc, argv, 0);
  if (is_window_object(options)) return run_and_take(ctx, tool::handle<html::view>(window_of(options)));
  if (!JS_IsObject(options)) throw om::type_error("invalid window creation parameters");
  html::window_params p;
  read_dialog_frame(ctx, options, parent.ptr(), p);
  tool::handle<html::request> r;
  bool page = truthy_prop(xc, options, "url") || truthy_prop(xc, options, "html");
  if (page)
    read_dialog(ctx, options, p, r);
  else if (!read_message_box(ctx, options, p, r))
    return JS_UNDEFINED;
  tool::handle<html::view> dialog;
  try {
    dialog = create_window_view(p, r.ptr(), true);
  } catch (const om::type_error&) {
    return JS_UNDEFINED;
  }
  // The box's script fills its body once the document is ready, after the window got its first
  // size: it takes its content's size now, before the run shows it.
  if (!page) dialog->fit_window_to_content(centred_on_parent);
  return run_and_take(ctx, dialog);
}

}  // namespace window_member

}  // namespace qjs
