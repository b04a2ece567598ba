// The Window members of content, lifetime, focus and message pumping: "load",
// "close", "isAlive", "document", "parent", "parameters", the media variables, "xcall",
// "doEvent", "focus", "focusable", "eventsRoot" and the static "elementAt". A document's
// scripts that load a URL into a window name their document as the load's initiator, which
// judges the URL and passes its origin on.
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "tool/text/text_ops.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/modules/window_object.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/runtime/xview.h"

namespace qjs::window_member {
namespace {

// An undefined argument becomes the empty string and is never converted, so callers test for
// emptiness or let the name match nothing.
tool::string text_at(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  JSValueConst v = arg_at(argc, argv, i);
  return JS_IsUndefined(v) ? tool::string() : js_to_string(ctx, v);
}

struct focus_direction {
  const char* name;
  int code;
};
// The codes go to navigation_target as they are and are not positions in the table: "first" is the
// third entry, yet its code is 8.
constexpr focus_direction focus_directions[] = {{"next", 0}, {"prior", 1}, {"first", 8}, {"last", 9}};

struct pump_mode {
  const char* name;
  int code;
};
// Code 0, "wait", is also what do_event starts from when no name matches.
constexpr pump_mode pump_modes[] = {{"wait", 0}, {"noWait", 1}, {"untilQuit", 2}, {"untilMouseUp", 3}, {"I/O", 4}};

// The media-dependent styles of the window's document are taken again.
void media_vars_changed(html::view* v) {
  // The view may hold no document, in which case there is nothing to restyle.
  v->media_changed(true);
  if (html::document* d = v->get_document()) v->request_restyle(d);
}

}  // namespace

// The URL is converted before anything is unloaded, so a conversion that throws leaves the current
// document in place. The answer is true whatever load_url reports.
JSValue load(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  tool::string url = text_at(ctx, argc, argv, 0);
  html::element* initiator = xcontext(ctx).get_document();
  // The calling script's document may be the very one unloaded next; this handle keeps it alive
  // until load_url has used it as initiator.
  tool::handle<html::element> keep(initiator);
  v->unload_document(true);
  drop_window_object(v.ptr());
  // With an empty URL the old document is already gone and nothing replaces it. Without a calling
  // document the load has no initiator.
  if (!url.is_empty()) initiator ? v->load_url(url.to_slice(), initiator) : v->load_url(url.to_slice());
  return JS_TRUE;
}

JSValue close(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::view* found = view_of_window(self);
  // A view that is gone comes back as null, and the cast passes null through, so the test below
  // covers it too.
  auto* v = dynamic_cast<xview*>(found);
  if (!v || !v->get_hwnd()) return JS_FALSE;
  tool::handle<html::view> keep(v);
  // Stored before the close is requested, so the value is already in place for whatever runs
  // during closing.
  v->close_value = hvalue(argc > 0 ? argv[0] : JS_UNDEFINED);
  (void)ctx;
  v->request_close();
  return JS_TRUE;
}

// JS_NewBool builds an immediate value and does not use its context, so null will do.
JSValue is_alive(JSContext*, JSValueConst self) { return JS_NewBool(nullptr, view_of_window(self) != nullptr); }

JSValue document(JSContext* ctx, JSValueConst self) {
  html::view* v = window_of(self);
  return element_to_js(ctx, v->get_document());
}

JSValue parent(JSContext* ctx, JSValueConst self) { return window_to_js(ctx, window_of(self)->get_parent_view()); }

JSValue parameters(JSContext* ctx, JSValueConst self) {
  auto* v = dynamic_cast<xview*>(window_of(self));
  if (!v || v->creation_parameters.is_empty()) return JS_NULL;
  // The caller gets a reference of its own and the view keeps its own, so the parameters can be
  // read repeatedly.
  return v->creation_parameters.dup(ctx);
}

JSValue media_var(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::view* v = window_of(self);
  tool::ustring name = js_to_wstring(ctx, arg_at(argc, argv, 0));
  JSValueConst given = arg_at(argc, argv, 1);
  // The second argument decides between writing and reading; passing undefined explicitly
  // therefore reads.
  if (!JS_IsUndefined(given)) {
    v->get_media_vars().set(name, js_to_value(ctx, given));
    media_vars_changed(v);
    return JS_UNDEFINED;
  }
  html::media_var_table& vars = v->get_media_vars();
  // Reading an unknown name adds it with an empty value, so media_vars lists it from then on. No
  // restyle follows.
  if (!vars.exists(name)) vars.set(name, tool::value());
  return any_kept_value_to_js(ctx, vars.get(name));
}

JSValue media_vars(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::view* v = window_of(self);
  JSValueConst given = arg_at(argc, argv, 0);
  if (!JS_IsUndefined(given)) {
    tool::value map = js_to_value(ctx, given);
    map.materialize();
    v->set_media_vars(map, false, true);
    media_vars_changed(v);
    return JS_UNDEFINED;
  }
  // The object is a fresh copy: changing its properties does not touch the view's table.
  JSValue out = JS_NewObject(ctx);
  for (const auto& item : v->get_media_vars().items()) {
    tool::string key = tool::to_utf8_bom(item.key.to_slice(), false);
    // JS_SetPropertyStr takes over the value's reference, so it must not be freed here.
    JS_SetPropertyStr(ctx, out, key.c_str(), any_kept_value_to_js(ctx, item.val));
  }
  return out;
}

JSValue xcall(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  html::method_params call;
  call.name = js_to_string(ctx, arg_at(argc, argv, 0));
  tool::array<tool::value> arguments;
  for (int i = 1; i < argc; ++i) arguments.push(js_to_value(ctx, argv[i]));
  // The slice points into the local array, so it is taken after the last push and the array must
  // outlive the call below.
  call.arguments = arguments.to_slice();
  // False means that nothing took the call: xcall("foo") then throws "unknown name 'foo'".
  if (!v->notify_window_ctls(call)) {
    tool::string message("unknown name '");
    message += call.name.to_slice();
    message += '\'';
    throw om::type_error(message.c_str());
  }
  return value_to_js(ctx, std::move(call.result));
}

JSValue do_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  tool::string name = text_at(ctx, argc, argv, 0);
  // An unknown or missing name is no error and leaves 0, while "I/O" gives 4; focusable, by
  // contrast, throws for a name it does not know.
  int mode = 0;
  for (const pump_mode& m : pump_modes)
    if (name == m.name) mode = m.code;
  bool completed = true;
  v->do_event(mode, completed);
  return JS_NewBool(ctx, completed);
}

JSValue focus(JSContext* ctx, JSValueConst self) { return element_to_js(ctx, window_of(self)->focus_element.ptr()); }

JSValue set_focus(JSContext* ctx, JSValueConst self, JSValueConst value) {
  // Handles hold both the view and the element while the focus changes.
  tool::handle<html::view> v(window_of(self));
  html::element_handle e(unwrap_element(ctx, value));
  v->set_focus_guarded(e.ptr(), 0, false);
  return JS_UNDEFINED;
}

JSValue focusable(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::view* v = window_of(self);
  tool::string name = text_at(ctx, argc, argv, 0);
  const focus_direction* direction = nullptr;
  for (const focus_direction& d : focus_directions)
    if (name == d.name) direction = &d;
  if (!direction) throw om::type_error("unknown command");
  JSValueConst from = arg_at(argc, argv, 1);
  // Only undefined means no starting element; a given null still goes through unwrap_element.
  html::element_handle start(JS_IsUndefined(from) ? nullptr : unwrap_element(ctx, from));
  // navigation_target needs this argument, but its value is not passed on to the script.
  int wrapped = 0;
  return element_to_js(ctx, v->navigation_target(direction->code, start.ptr(), wrapped));
}

JSValue events_root(JSContext* ctx, JSValueConst self) { return element_to_js(ctx, window_of(self)->get_modal_root()); }

JSValue set_events_root(JSContext* ctx, JSValueConst self, JSValueConst value) {
  html::view* v = window_of(self);
  v->set_modal_root(unwrap_element(ctx, value));
  return JS_UNDEFINED;
}

JSValue element_at(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  // The element under the cursor: the arguments are checked, not used.
  for (int i = 0; i < 2; ++i)
    if (i < argc) js_to_int(ctx, argv[i]);
  // A static member has no window of its own, so the view comes from the calling context; without
  // one the answer is null.
  html::view* v = xcontext(ctx).get_view();
  if (!v) return JS_NULL;
  return element_to_js(ctx, v->element_under_cursor());
}

}  // namespace qjs::window_member
