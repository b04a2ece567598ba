// The members of the "Window" script class, by topic: the class frame in
// window_class.cpp, creation in window_creation.cpp, content and lifetime in
// window_content.cpp, modal runs and message boxes in window_modal.cpp, geometry and screens in
// window_geometry.cpp, state, frame and appearance in window_appearance.cpp, attention and the
// tray icon in window_tray.cpp, window-level events in window_events.cpp, system-wide hot keys
// in window_hotkeys.cpp, file and folder dialogs in window_dialogs.cpp, drags started by scripts
// in window_drag.cpp.
#pragma once

#include "html/markup/request.h"
#include "html/view/view.h"
#include "html/view/window_params.h"
#include "tool/url/url.h"
#include "quickjs.h"

namespace qjs {

// The view of a Window object; om::type_error "Window was deleted" for any other value and for a
// Window whose view is gone.
html::view* window_of(JSValueConst v);

// Registration row 21: the prototype, the constructor "Window" with its statics and constants,
// and, in a context with a view, the view's Window object.
void register_window(JSContext* ctx);
// Start-up registration 23: the constants on the constructor.
void build_window_constants();
void release_window_constants();

// The own-property lookup of Window objects: the view's window-level native objects that publish
// a passport, by its name.
extern const JSClassExoticMethods window_exotic_methods;

// ---- Shared by creation and modal runs (window_creation.cpp) ----
// A script value held for a window's record, the same value, not a copy.
tool::value held_for_window(JSContext* ctx, JSValueConst v);
// The calling context's part in a record: the document that asks (the opener), and the debug
// mode (its document's, else the process-wide setting).
void set_record_caller(JSContext* ctx, html::window_params& p);
// "html" of a parameter object into the record: a string becomes the request's data (and the
// record's inline HTML), a virtual node the content node; false when it is neither.
bool read_inline_content(JSContext* ctx, JSValueConst options, html::window_params& p, html::request& r);
// The reference against the base URL; an absolute reference as it was written.
tool::string resolve_window_url(const tool::url& base, const tool::string& reference);
// The back end's frame or dialog window for the record, its request announced to it as
// issued; om::type_error "window creation failed" when it made none.
tool::handle<html::view> create_window_view(const html::window_params& p, html::request* r, bool dialog);

namespace window_member {

using method = JSValue(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
using getter = JSValue(JSContext* ctx, JSValueConst self);
using setter = JSValue(JSContext* ctx, JSValueConst self, JSValueConst value);

// window_creation.cpp: the constructor.
JSValue construct_window_object(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv);
// window_content.cpp.
method load, close, media_var, media_vars, xcall, do_event, focusable, element_at;
getter is_alive, document, parent, parameters, focus, events_root;
setter set_focus, set_events_root;
// window_modal.cpp.
method modal;
// window_geometry.cpp.
method move, move_to, box, window_screen_box, screen_box;
getter screen, min_size, max_size, aspect_ratio;
setter set_min_size, set_max_size, set_aspect_ratio;
// window_appearance.cpp.
method activate, update;
getter state, frame_type, blur_behind, icon, caption, is_resizable, is_maximizable, is_minimizable, is_topmost,
    is_enabled, is_active, is_on_active_space, animations_enabled, graphics_backend, supports_webgl;
setter set_state, set_frame_type, set_blur_behind, set_icon, set_caption, set_resizable, set_maximizable,
    set_minimizable, set_topmost, set_enabled, set_animations_enabled;
// window_tray.cpp.
method request_attention, tray_icon;
// window_events.cpp.
method add_event_listener, on, off, dispatch_event, post_event, post_to_all_windows, send_to_all_windows;
// window_hotkeys.cpp.
method add_hotkey_handler, remove_hotkey_handler;
// window_dialogs.cpp.
method select_file, select_folder;
// window_drag.cpp.
method perform_drag;

}  // namespace window_member

}  // namespace qjs
