// The "Window" class frame: its prototype table (for now the members of geometry, state and
// appearance, window-level events, hot keys, content, lifetime, focus, message pumping and
// modal runs), the constructor with its statics and constants, and the own-property lookup
// through which the view's window-level native objects appear as properties. The constants are
// start-up registration 23, shared by every context.
#include <windows.h>

#include <iterator>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/view/view_registry.h"
#include "tool/startup.h"
#include "tool/time/ticks.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/modules/asset_class.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/modules/window_object.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

namespace wm = window_member;

// Enumerable but neither writable nor configurable, so scripts can list the constants and cannot
// reassign or delete them.
constexpr uint8_t window_constant_flags = JS_PROP_ENUMERABLE;

// Window states and window types share one list, and their numbers overlap: 5 is both
// WINDOW_FULL_SCREEN and FRAME_WINDOW, so a value has meaning only within its own group. The array
// length must equal the number of rows, because register_window passes the full length to the
// engine and a shorter list would leave zeroed entries at the end.
struct window_constants {
  JSCFunctionListEntry entries[11] = {
      entry::int_property("WINDOW_STATE_NA", 0, window_constant_flags),
      entry::int_property("WINDOW_SHOWN_NA", 0, window_constant_flags),
      entry::int_property("WINDOW_SHOWN", 1, window_constant_flags),
      entry::int_property("WINDOW_MINIMIZED", 2, window_constant_flags),
      entry::int_property("WINDOW_MAXIMIZED", 3, window_constant_flags),
      entry::int_property("WINDOW_HIDDEN", 4, window_constant_flags),
      entry::int_property("WINDOW_FULL_SCREEN", 5, window_constant_flags),
      entry::int_property("FRAME_WINDOW", 5, window_constant_flags),
      entry::int_property("DIALOG_WINDOW", 6, window_constant_flags),
      entry::int_property("POPUP_WINDOW", 2, window_constant_flags),
      entry::int_property("TOOL_WINDOW", 3, window_constant_flags),
  };
};

// Initialised at compile time, so it can be used by start-up code without depending on the order
// of static constructors. The table itself appears only with build_window_constants.
constinit tool::startup::slot<window_constants> constants_slot;

// ---- Statics ----

JSValue this_window(JSContext* ctx, JSValueConst) { return window_to_js(ctx, xcontext(ctx).get_view()); }

// One plain object for the whole runtime, made on first use, so every context of that runtime
// reads and writes the same one. The runtime keeps its own reference and each caller gets a new
// one.
JSValue share(JSContext* ctx, JSValueConst) {
  hvalue& shared = runtime::current().shared_object;
  if (shared.is_empty()) shared = hvalue::adopt(JS_NewObject(ctx));
  return shared.dup(ctx);
}

JSValue all_windows(JSContext* ctx, JSValueConst) {
  // Another thread's view keeps Window objects of its own runtime, and its members run on its
  // thread only.
  tool::array<tool::handle<html::view>> views = html::calling_thread_views();
  JSValue list = JS_NewArray(ctx);
  uint32_t at = 0;
  for (const tool::handle<html::view>& v : views) {
    // Wrapping can fail partway. Freeing the list then also frees the windows already put into it,
    // and the exception marker is returned in its place.
    JSValue w = window_to_js(ctx, v.ptr());
    if (JS_IsException(w)) {
      JS_FreeValue(ctx, list);
      return w;
    }
    // The engine takes over the reference to w, so it is not freed here, unlike the list on the
    // failure path.
    JS_SetPropertyUint32(ctx, list, at++, w);
  }
  return list;
}

// Called once for each monitor with the counter's address in data; returning TRUE lets the
// enumeration go on to the next one.
BOOL CALLBACK count_monitor(HMONITOR, HDC, LPRECT, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}

// The enumeration finishes before the call returns, so the callback can safely use the address of
// a local. With two monitors the callback runs twice and the result is 2. Both "screens" and
// "monitors" read this.
JSValue screens(JSContext*, JSValueConst) {
  int count = 0;
  EnumDisplayMonitors(nullptr, nullptr, count_monitor, reinterpret_cast<LPARAM>(&count));
  // An integer value needs no allocation, so the engine does not use the context and null is
  // enough.
  return JS_NewInt32(nullptr, count);
}

// A count beyond 32 bits is still exact, as the engine stores a larger one as a double.
JSValue ticks(JSContext* ctx, JSValueConst, int, JSValueConst*) { return JS_NewInt64(ctx, int64_t(tool::ticks_ms())); }

// These belong to the constructor, not to a window. "screenBox" is found here and on the prototype
// with different functions: this one is called without a window, the other on one.
const JSCFunctionListEntry window_statics[] = {
    entry::getter("this", guarded_getter<this_window>),
    entry::getter("share", guarded_getter<share>),
    entry::getter("all", guarded_getter<all_windows>),
    entry::getter("screens", guarded_getter<screens>),
    entry::getter("monitors", guarded_getter<screens>),
    entry::method("screenBox", 4, guarded<wm::screen_box>),
    entry::method("ticks", 0, guarded<ticks>),
    entry::method("post", 2, guarded<wm::post_to_all_windows>),
    entry::method("send", 2, guarded<wm::send_to_all_windows>),
    entry::method("elementAt", 2, guarded<wm::element_at>),
};

// ---- Prototype: the members built so far, in the order of the class's table ----

const JSCFunctionListEntry window_prototype_members[] = {
    entry::method("move", 5, guarded<wm::move>),
    entry::method("moveTo", 6, guarded<wm::move_to>),
    entry::method("close", 1, guarded<wm::close>),
    entry::method("selectFile", 1, guarded<wm::select_file>),
    entry::method("selectFolder", 1, guarded<wm::select_folder>),
    entry::method("mediaVar", 2, guarded<wm::media_var>),
    entry::method("mediaVars", 1, guarded<wm::media_vars>),
    entry::getter("graphicsBackend", guarded_getter<wm::graphics_backend>),
    entry::getter("supportsWebGL", guarded_getter<wm::supports_webgl>),
    entry::getter("parameters", guarded_getter<wm::parameters>),
    entry::method("addEventListener", 3, guarded<wm::add_event_listener>),
    entry::method("dispatchEvent", 2, guarded<wm::dispatch_event>),
    entry::method("postEvent", 1, guarded<wm::post_event>),
    entry::method("on", 2, guarded<wm::on>),
    entry::method("off", 1, guarded<wm::off>),
    entry::method("activate", 1, guarded<wm::activate>),
    entry::method("box", 4, guarded<wm::box>),
    entry::method("xcall", 2, guarded<wm::xcall>),
    entry::method("load", 1, guarded<wm::load>),
    entry::getter("isAlive", guarded_getter<wm::is_alive>),
    entry::getter_setter("state", guarded_getter<wm::state>, guarded_setter<wm::set_state>),
    entry::getter_setter("animationsEnabled", guarded_getter<wm::animations_enabled>,
                         guarded_setter<wm::set_animations_enabled>),
    entry::getter_setter("blurBehind", guarded_getter<wm::blur_behind>, guarded_setter<wm::set_blur_behind>),
    entry::getter_setter("frameType", guarded_getter<wm::frame_type>, guarded_setter<wm::set_frame_type>),
    entry::getter_setter("icon", guarded_getter<wm::icon>, guarded_setter<wm::set_icon>),
    entry::getter_setter("caption", guarded_getter<wm::caption>, guarded_setter<wm::set_caption>),
    entry::getter_setter("minSize", guarded_getter<wm::min_size>, guarded_setter<wm::set_min_size>),
    entry::getter_setter("maxSize", guarded_getter<wm::max_size>, guarded_setter<wm::set_max_size>),
    entry::getter_setter("isResizable", guarded_getter<wm::is_resizable>, guarded_setter<wm::set_resizable>),
    entry::getter_setter("isMaximizable", guarded_getter<wm::is_maximizable>, guarded_setter<wm::set_maximizable>),
    entry::getter_setter("isMinimizable", guarded_getter<wm::is_minimizable>, guarded_setter<wm::set_minimizable>),
    entry::getter_setter("isTopmost", guarded_getter<wm::is_topmost>, guarded_setter<wm::set_topmost>),
    entry::getter_setter("isEnabled", guarded_getter<wm::is_enabled>, guarded_setter<wm::set_enabled>),
    entry::getter("isActive", guarded_getter<wm::is_active>),
    entry::getter("isOnActiveSpace", guarded_getter<wm::is_on_active_space>),
    entry::getter_setter("aspectRatio", guarded_getter<wm::aspect_ratio>, guarded_setter<wm::set_aspect_ratio>),
    entry::method("trayIcon", 1, guarded<wm::tray_icon>),
    entry::method("requestAttention", 1, guarded<wm::request_attention>),
    entry::getter("document", guarded_getter<wm::document>),
    entry::method("screenBox", 3, guarded<wm::window_screen_box>),
    entry::getter("screen", guarded_getter<wm::screen>),
    entry::getter("monitor", guarded_getter<wm::screen>),
    entry::method("modal", 1, guarded<wm::modal>),
    entry::method("doEvent", 1, guarded<wm::do_event>),
    entry::getter_setter("eventsRoot", guarded_getter<wm::events_root>, guarded_setter<wm::set_events_root>),
    entry::getter("parent", guarded_getter<wm::parent>),
    entry::getter_setter("focus", guarded_getter<wm::focus>, guarded_setter<wm::set_focus>),
    entry::method("focusable", 2, guarded<wm::focusable>),
    entry::method("performDrag", 5, guarded<wm::perform_drag>),
    entry::method("update", 0, guarded<wm::update>),
    entry::method("addHotKeyHandler", 2, guarded<wm::add_hotkey_handler>),
    entry::method("removeHotKeyHandler", 1, guarded<wm::remove_hotkey_handler>),
    entry::string_property("[Symbol.toStringTag]", "Window", JS_PROP_CONFIGURABLE),
};

// Has the engine's constructor signature and does its work inside binding_call, as it is handed to
// make_class_constructor directly and not through the guarded wrapper that the table members use.
JSValue construct_window(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] { return wm::construct_window_object(ctx, new_target, argc, argv); });
}

// ---- Own properties: the window-level objects that publish a passport ----

// A remote document is offered none of them: they are the host's (the runner's "velko" writes
// files anywhere).
int window_own_property(JSContext* ctx, JSPropertyDescriptor* desc, JSValueConst obj, JSAtom atom) {
  // Returning 0 tells the engine that the object has no such own property, so the lookup goes on
  // to the prototype. A closed window therefore still finds its methods here without an error; the
  // members themselves throw later, through window_of.
  html::view* v = view_of_window(obj);
  if (!v || !v->window_behaviors || xcontext(ctx).is_remote_origin()) return 0;
  // Keeps the view, and with it the behavior list, alive for the whole visit.
  tool::handle<html::view> hold(v);
  hvalue found;
  // The behaviors are asked for an asset with this name, and an answer is left in found, which the
  // last call turns into the property's descriptor.
  html::visit_behaviors(v->window_behaviors,
                        [&](html::ctl* c) { return passport_named_asset(ctx, c, v, nullptr, atom, found); });
  return found_data_property(ctx, desc, found);
}

}  // namespace

// Only the own-property lookup is special. The engine falls back to its ordinary handling for the
// null entries, and because no names are supplied, listing a window's keys does not show the
// native objects although reading one by name works.
const JSClassExoticMethods window_exotic_methods = {
    .get_own_property = window_own_property,
    .get_own_property_names = nullptr,
    .delete_property = nullptr,
    .define_own_property = nullptr,
    .has_property = nullptr,
    .get_property = nullptr,
    .set_property = nullptr,
};

// Throws where view_of_window returns null, so the members can dereference the result at once. The
// pointer carries no reference; a member that may run script or close the window takes a handle of
// its own.
html::view* window_of(JSValueConst v) {
  html::view* view = view_of_window(v);
  if (!view) throw om::type_error("Window was deleted");
  return view;
}

// Must run before a context registers the class for the constants to appear on that context's
// constructor.
void build_window_constants() { constants_slot.build(); }
void release_window_constants() { constants_slot.release(); }

// Sets up the class in one context: first the prototype, then the constructor with its statics and
// constants.
void register_window(JSContext* ctx) {
  make_class_prototype(ctx, dom_class::window, dom_class::count, window_prototype_members, int(std::size(window_prototype_members)));
  JSValueConst ctor = make_class_constructor(ctx, dom_class::window, "Window", construct_window, JS_PROP_CONFIGURABLE);
  JS_SetPropertyFunctionList(ctx, ctor, window_statics, int(std::size(window_statics)));
  // When the table has not been built, the class is still registered, only without its constants.
  if (constants_slot.is_built()) {
    const window_constants& t = constants_slot.get();
    JS_SetPropertyFunctionList(ctx, ctor, t.entries, int(std::size(t.entries)));
  }
  // The context's own view gets its Window object here already. The call is made for that effect
  // alone, so the returned reference is freed at once; a context without a view skips it.
  if (html::view* v = xcontext(ctx).get_view()) JS_FreeValue(ctx, window_to_js(ctx, v));
}

}  // namespace qjs
