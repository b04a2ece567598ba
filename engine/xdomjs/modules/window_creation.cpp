// Window creation: the parameter object read into a creation record in a fixed order (the
// order is observable through getters), the back end's frame window made from it,
// shown in the state asked for, and the constructor's object bound to the new view. A context
// without a window (a standalone script) gives no parent: its lengths are measured against
// the primary monitor's work area at the process resolution.
#include <windows.h>

#include <cmath>

#include "gool/application.h"
#include "html/css/pixels.h"
#include "html/dom/document.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/modules/window_object.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/runtime/xcontext.h"
#include "api/engine_options.h"

namespace qjs {
namespace {

constexpr uint16_t frame_window_type = 5;
constexpr int32_t shown_state = 1;
constexpr int32_t centred = 5;

// An integer property: ToInt32, "int expected" when that fails; missing when absent.
int32_t int_prop_or(xcontext& xc, JSValueConst options, const char* name, int32_t missing) {
  hvalue v = xc.get_prop(options, name);
  return v.is_empty() ? missing : js_to_int(xc.engine_context(), v.get());
}

void read_parent(xcontext& xc, JSValueConst options, html::window_params& p) {
  hvalue parent = xc.get_prop(options, "parent");
  if (!parent.is_empty()) {
    p.parent = window_of(parent.get());
    return;
  }
  p.parent = xc.get_view();
  p.implicit_parent = 1;
}

gool::rect primary_work_area() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) return {};
  return {int(info.rcWork.left), int(info.rcWork.top), int(info.rcWork.right), int(info.rcWork.bottom)};
}

// The length in device pixels along the axis: at the parent view's resolution against its work
// area, em units from the calling document's root; not_given for a length not given or that
// is no length.
int32_t device_length(xcontext& xc, JSValueConst options, const char* name, html::view* parent, bool horizontal) {
  html::length l = xc.get_length_prop(options, name, html::length());
  if (l.is_undefined()) return html::window_params::not_given;
  gool::rect area = parent ? parent->get_work_area() : primary_work_area();
  html::pixels px(parent, xc.get_document());
  px.value = l;
  px.reference_width = area.width();
  px.reference_height = area.height();
  double d = std::round(double(horizontal ? px.width() : px.height()));
  if (!std::isfinite(d)) return html::window_params::not_given;
  auto n = int32_t(std::clamp(d, double(INT32_MIN + 2), double(INT32_MAX)));
  return n == 0 ? html::window_params::given_as_zero : n;
}

// Steps 4 and 5: the URL and the inline content; a URL alone is resolved against the parent's
// document.
void read_document_source(xcontext& xc, JSValueConst options, html::window_params& p, tool::handle<html::request>& r) {
  JSContext* ctx = xc.engine_context();
  hvalue url = xc.get_prop(options, "url");
  p.url = url.is_empty() ? tool::string() : js_to_string(ctx, url.get());
  r = new html::request(p.url.to_slice(), html::request::document_data);
  if (read_inline_content(ctx, options, p, *r)) return;
  if (p.url.is_empty()) throw om::type_error("either url or html are required");
  html::document* base = p.parent ? p.parent->get_document() : nullptr;
  if (base) p.url = resolve_window_url(base->get_url(), p.url);
  r = new html::request(p.url.to_slice(), html::request::document_data);
}

void read_place(xcontext& xc, JSValueConst options, html::window_params& p) {
  html::view* parent = p.parent.ptr();
  p.caption = xc.get_wstring_prop(options, "caption", u"(no caption)");
  p.alignment = int_prop_or(xc, options, "alignment", centred);
  p.screen = xc.get_int_prop(options, "screen");
  p.width = device_length(xc, options, "width", parent, true);
  p.height = device_length(xc, options, "height", parent, false);
  p.x = device_length(xc, options, "x", parent, true);
  p.y = device_length(xc, options, "y", parent, false);
}

void read_options(xcontext& xc, JSValueConst options, html::window_params& p) {
  JSContext* ctx = xc.engine_context();
  p.client_size = JS_ToBool(ctx, xc.get_prop(options, "client").get()) > 0 ? 1 : 0;
  hvalue direct = xc.get_prop(options, "direct");
  p.direct = direct.is_empty() ? 255 : JS_ToBool(ctx, direct.get()) > 0 ? 1 : 0;
  p.kind = uint8_t(xc.get_type_prop(options, frame_window_type));
  p.state = int_prop_or(xc, options, "state", shown_state);
  p.parameters = held_for_window(ctx, xc.get_prop(options, "parameters").get());
}

}  // namespace

tool::string resolve_window_url(const tool::url& base, const tool::string& reference) {
  if (tool::url(reference.to_slice()).is_absolute()) return reference;
  return tool::url::resolve(base.href.to_slice(), reference.to_slice());
}

tool::value held_for_window(JSContext* ctx, JSValueConst v) { return tool::value::make_object(new script_proxy(ctx, v), 1); }

void set_record_caller(JSContext* ctx, html::window_params& p) {
  xcontext xc(ctx);
  html::document* d = xc.get_document();
  p.opener = d;
  p.host_asked = d ? 0 : 1;
  bool debug = d ? d->is_debug_mode() : engine_api::get_engine_option(engine_api::option::debug_mode) != 0;
  p.debug = debug ? 1 : 0;
}

bool read_inline_content(JSContext* ctx, JSValueConst options, html::window_params& p, html::request& r) {
  hvalue html = xcontext(ctx).get_prop(options, "html");
  if (JS_IsString(html.get())) {
    tool::string text = js_to_string(ctx, html.get());
    r.data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.length()));
    p.data = r.data.begin();
    p.data_length = r.data.length();
    // Inline markup takes the URL of the document that asks for it, which its links resolve
    // against.
    if (p.url.is_empty() && p.opener) p.url = static_cast<html::document*>(p.opener.ptr())->get_url().href;
    return true;
  }
  if (!html.is_empty() && is_vnode(ctx, html.get())) {
    p.content = held_for_window(ctx, html.get());
    return true;
  }
  return false;
}

tool::handle<html::view> create_window_view(const html::window_params& p, html::request* r, bool dialog) {
  tool::handle<html::view> made;
  gool::application* app = gool::application::current();
  bool created = app && (dialog ? app->create_dialog_window(made, p) : app->create_frame_window(made, p));
  if (!created || !made) throw om::type_error("window creation failed");
  if (r && p.data_length) r->add_requester(made.ptr(), nullptr);
  return made;
}

namespace window_member {

JSValue construct_window_object(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  JSValueConst options = arg_at(argc, argv, 0);
  if (!JS_IsObject(options)) throw om::type_error("invalid window creation parameters");
  hvalue object = hvalue::adopt(construct_unbound(ctx, new_target, dom_class::window));
  if (JS_IsException(object.get())) throw exec_exception();
  xcontext xc(ctx);
  html::window_params p(frame_window_type);
  p.kind = uint8_t(xc.get_type_prop(options, frame_window_type));
  p.set_kind(p.kind);
  read_parent(xc, options, p);
  p.script_object = held_for_window(ctx, object.get());
  set_record_caller(ctx, p);
  tool::handle<html::request> r;
  read_document_source(xc, options, p, r);
  read_place(xc, options, p);
  read_options(xc, options, p);
  tool::handle<html::view> made = create_window_view(p, r.ptr(), false);
  made->set_window_state(p.state);
  JSValue bound = window_to_js(ctx, made.ptr());
  return bound;
}

}  // namespace window_member

}  // namespace qjs
