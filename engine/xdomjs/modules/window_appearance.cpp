// The Window members of state, frame and appearance: "state", "frameType", "blurBehind",
// "icon", "caption", the capability flags, "isActive", "isOnActiveSpace", "activate",
// "animationsEnabled", "update" and the graphics back end. Each is one window-layer operation
// of the view; a view without an OS window answers as one that has none.
#include <windows.h>

#include <iterator>

#include "platform/windows/d2d/window.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/modules/window_blur_behind.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/runtime/xview.h"
#include "xdomjs/values/image_object.h"

namespace qjs::window_member {
namespace {

// The position is the window-controls mode number that the getter and the setter exchange with the
// view, so the order matters: "solid" is mode 2. Moving a word would change what existing scripts
// get.
constexpr const char* frame_kinds[] = {"standard", "transparent", "solid", "solid-with-shadow", "extended"};
constexpr int webgl_backend = 5;

// Null for a view that is not a native window; a value that is no live Window throws in window_of
// before the cast.
mswin::window* os_window(JSValueConst self) { return dynamic_cast<mswin::window*>(window_of(self)); }

// Lets one pair of read and write functions serve five script properties; each accessor below only
// names its capability.
enum class capability { resizable, maximizable, minimizable, topmost, enabled };

// Without a window handle there is no style to read, so the answer is false.
bool has_style(HWND hwnd, LONG bit) { return hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & bit) != 0; }

// Three flags come from the view itself. Minimizable is read from the style bits of the OS window
// and topmost from the native window class, so both are false for a view that has no OS window.
bool read_capability(html::view& v, capability c) {
  auto* w = dynamic_cast<mswin::window*>(&v);
  switch (c) {
    case capability::resizable: return v.is_resizable();
    case capability::maximizable: return v.is_maximizable();
    case capability::minimizable: return has_style(v.get_hwnd(), WS_MINIMIZEBOX);
    case capability::topmost: return w && w->is_topmost();
    case capability::enabled: return v.is_enabled();
  }
  // Reached only for a value outside the enumeration, as all five cases return.
  return false;
}

void write_capability(html::view& v, capability c, bool on) {
  switch (c) {
    case capability::resizable: v.set_resizable(on); break;
    case capability::maximizable: v.set_maximizable(on); break;
    case capability::minimizable: v.set_minimizable(on); break;
    case capability::topmost:
      // Topmost exists only for an OS window, so without one the write is dropped silently.
      if (auto* w = dynamic_cast<mswin::window*>(&v); w && w->get_hwnd()) w->set_topmost(on);
      break;
    case capability::enabled: v.enable(on); break;
  }
}

JSValue capability_of(JSContext* ctx, JSValueConst self, capability c) {
  return JS_NewBool(ctx, read_capability(*window_of(self), c));
}

JSValue set_capability(JSContext* ctx, JSValueConst self, JSValueConst value, capability c) {
  html::view* v = window_of(self);
  // JS_ToBool answers -1 for an exception, which the comparison counts as off, just like 0.
  write_capability(*v, c, JS_ToBool(ctx, value) > 0);
  return JS_UNDEFINED;
}

}  // namespace

JSValue state(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, window_of(self)->get_window_state()); }

// States 0 to 5 are the WINDOW_SHOWN_NA to WINDOW_FULL_SCREEN constants of the class. A number
// outside them sets no state and only runs the view's state-change notification. The handle keeps
// the view alive across the conversion, which can run script, and across the change itself.
JSValue set_state(JSContext* ctx, JSValueConst self, JSValueConst value) {
  tool::handle<html::view> v(window_of(self));
  int32_t s = js_to_int(ctx, value);
  if (s < 0 || s > 5)
    v->on_state_change();
  else
    v->set_window_state(s);
  return JS_UNDEFINED;
}

// A mode without a word in the table, negative or 5 and above, reads as "standard".
JSValue frame_type(JSContext* ctx, JSValueConst self) {
  int kind = window_of(self)->get_window_controls_mode();
  return JS_NewString(ctx, kind >= 0 && kind < int(std::size(frame_kinds)) ? frame_kinds[kind] : frame_kinds[0]);
}

// The index of the matching word is the mode passed to the view: "extended" enables frame 4. A
// word that is not in the table changes nothing and raises no error.
JSValue set_frame_type(JSContext* ctx, JSValueConst self, JSValueConst value) {
  tool::handle<html::view> v(window_of(self));
  tool::string name = js_to_string(ctx, value);
  for (int kind = 0; kind < int(std::size(frame_kinds)); ++kind)
    if (name == frame_kinds[kind]) v->enable_window_frame(kind);
  return JS_UNDEFINED;
}

JSValue blur_behind(JSContext* ctx, JSValueConst self) {
  return wstring_to_js(ctx, blur_behind_to_text(window_of(self)->get_blur_behind()).to_slice());
}

JSValue set_blur_behind(JSContext* ctx, JSValueConst self, JSValueConst value) {
  tool::handle<html::view> v(window_of(self));
  tool::ustring text = js_to_wstring(ctx, value);
  int32_t mode = 0;
  // The text is parsed into a local first, so an invalid value throws before the window's present
  // mode is touched.
  if (!blur_behind_from_text(text.to_slice(), mode)) throw om::type_error("invalid blurbehind value");
  v->set_blur_behind(mode);
  return JS_UNDEFINED;
}

// Null both for a view without an OS window and for a window that has no icon set.
JSValue icon(JSContext* ctx, JSValueConst self) {
  mswin::window* w = os_window(self);
  return w && w->window_icon ? xcontext(ctx).wrap_image(w->window_icon) : JS_NULL;
}

// A value that holds no image, such as null, passes a null icon to the view.
JSValue set_icon(JSContext*, JSValueConst self, JSValueConst value) {
  tool::handle<html::view> v(window_of(self));
  image_payload* p = image_of(value);
  v->set_window_icon(p ? p->image.ptr() : nullptr);
  return JS_UNDEFINED;
}

// A view without an OS window reads as an empty caption.
JSValue caption(JSContext* ctx, JSValueConst self) {
  mswin::window* w = os_window(self);
  return wstring_to_js(ctx, w ? w->get_caption().to_slice() : tool::wchars());
}

JSValue set_caption(JSContext* ctx, JSValueConst self, JSValueConst value) {
  html::view* v = window_of(self);
  tool::ustring text = js_to_wstring(ctx, value);
  v->set_caption(text.to_slice());
  return JS_UNDEFINED;
}

JSValue is_resizable(JSContext* ctx, JSValueConst self) { return capability_of(ctx, self, capability::resizable); }
JSValue is_maximizable(JSContext* ctx, JSValueConst self) { return capability_of(ctx, self, capability::maximizable); }
JSValue is_minimizable(JSContext* ctx, JSValueConst self) { return capability_of(ctx, self, capability::minimizable); }
JSValue is_topmost(JSContext* ctx, JSValueConst self) { return capability_of(ctx, self, capability::topmost); }
JSValue is_enabled(JSContext* ctx, JSValueConst self) { return capability_of(ctx, self, capability::enabled); }
JSValue set_resizable(JSContext* ctx, JSValueConst self, JSValueConst v) {
  return set_capability(ctx, self, v, capability::resizable);
}
JSValue set_maximizable(JSContext* ctx, JSValueConst self, JSValueConst v) {
  return set_capability(ctx, self, v, capability::maximizable);
}
JSValue set_minimizable(JSContext* ctx, JSValueConst self, JSValueConst v) {
  return set_capability(ctx, self, v, capability::minimizable);
}
JSValue set_topmost(JSContext* ctx, JSValueConst self, JSValueConst v) {
  return set_capability(ctx, self, v, capability::topmost);
}
JSValue set_enabled(JSContext* ctx, JSValueConst self, JSValueConst v) {
  return set_capability(ctx, self, v, capability::enabled);
}

JSValue is_active(JSContext* ctx, JSValueConst self) { return JS_NewBool(ctx, window_of(self)->is_active_window()); }

// The 255 stands for "cannot tell" when there is no OS window. Only 0 and 1 from the desktop query
// become false and true; any other number gives undefined, so a script can tell "no" from
// "unknown".
JSValue is_on_active_space(JSContext* ctx, JSValueConst self) {
  mswin::window* w = os_window(self);
  int32_t on = w && w->get_hwnd() ? w->is_on_current_virtual_desktop() : 255;
  return on == 0 || on == 1 ? JS_NewBool(ctx, on == 1) : JS_UNDEFINED;
}

// A missing argument counts as false. The result is true even when there was no OS window to
// activate.
JSValue activate(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  mswin::window* w = os_window(self);
  if (w && w->get_hwnd()) w->activate(argc > 0 && JS_ToBool(ctx, argv[0]) > 0);
  return JS_TRUE;
}

// The view keeps the opposite sense, suspended, so the answer is inverted here.
JSValue animations_enabled(JSContext* ctx, JSValueConst self) {
  return JS_NewBool(ctx, !window_of(self)->animations_suspended());
}

JSValue set_animations_enabled(JSContext* ctx, JSValueConst self, JSValueConst value) {
  auto* v = dynamic_cast<xview*>(window_of(self));
  if (!v) return JS_UNDEFINED;
  // The flag is the reverse of the script value: true converts to 1 and leaves it clear, false
  // converts to 0 and sets it. Setting it also stops the animations already running; clearing it
  // restarts none of them.
  v->animations_off = JS_ToBool(ctx, value) <= 0;
  if (v->animations_off) v->stop_all_animations();
  return JS_UNDEFINED;
}

// The handle keeps the view alive until the update has returned.
JSValue update(JSContext*, JSValueConst self, int, JSValueConst*) {
  tool::handle<html::view> v(window_of(self));
  v->update(true);
  return JS_TRUE;
}

// A view that is not a Direct2D window has no back end to name and gets the placeholder text.
JSValue graphics_backend(JSContext* ctx, JSValueConst self) {
  auto* w = dynamic_cast<d2d::window*>(window_of(self));
  return JS_NewString(ctx, w ? w->get_graphics_backend_name() : "{unknown}");
}

// Only a Direct2D window can answer true; for any other view the null test decides first.
JSValue supports_webgl(JSContext* ctx, JSValueConst self) {
  auto* w = dynamic_cast<d2d::window*>(window_of(self));
  return JS_NewBool(ctx, w && w->get_graphics_backend_id() == webgl_backend);
}

}  // namespace qjs::window_member
