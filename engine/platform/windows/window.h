// The Windows window of one view: its native handle, the wake-up that drains posted work, the
// window timers, geometry and paint entry, and the operations the central dispatcher calls.
// The operations of later window services answer "not handled" here, so the message falls to
// DefWindowProcW.
#pragma once

#include <windows.h>

#include <limits>
#include <utility>

#include "gool/cursor.h"
#include "gool/graphics.h"
#include "html/view/window_params.h"
#include "platform/windows/direct_manipulation.h"
#include "platform/windows/ime_state.h"
#include "platform/windows/popup.h"
#include "platform/windows/window_controls.h"
#include "xdomjs/runtime/xview.h"

namespace mswin {

class drop_target;

// The one timer procedure of all engine windows: the wake-up runs the idle pass, the frame
// timer the animations, any other identifier is a view timer. A timer of a window without a view is killed.
void CALLBACK window_timer_proc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

class window : public qjs::xview {
public:
  explicit window(const html::window_params& params);
  ~window() override;

  tool::chars get_type_name() const override { return tool::chars("xdom.xview"); }

  // The native window: its class gets double clicks and redraws, and whether it is a child
  // window is recorded before the view registers it.
  void attach_hwnd(HWND handle) override;
  void detach_hwnd(HWND handle) override;
  // The element under the cursor when the cursor is over this window or one of this thread's
  // engine windows that shows an element of this view.
  html::element* element_under_cursor() override;
  using html::view::element_under_cursor;
  // The element that another window of this thread shows ("TrovexWhois"); null for windows of
  // other threads and for windows that are not engine windows.
  html::element* element_from_hwnd(HWND other);

  // Timers and the wake-up.
  void set_window_timer(uint64_t id, uint32_t ms, uint64_t* cookie) override;
  void schedule_idle() override;
  // Disarms the wake-up once nothing is pending or the window goes.
  void stop_wakeup();
  static constexpr UINT_PTR wakeup_timer_id = 0xFFFFFFAC;
  static constexpr size_t wakeup_timer_limit = 100;
  static constexpr UINT wakeup_delay_ms = 10;
  static constexpr UINT minimum_timer_ms = 10;
  UINT_PTR wakeup_timer = 0;

  // Animation frames (window_animation_frames.cpp): a 10 ms window timer runs while the view
  // has animations or a frame was asked for.
  bool request_animation_frame() override;
  void on_animation_timer();
  static constexpr UINT_PTR animation_timer_id = 0xFFFFFFAA;
  static constexpr UINT animation_frame_ms = 10;
  UINT_PTR animation_timer = 0;

  // Geometry and state.
  gool::point get_window_position() override;
  gool::point get_client_origin() override;
  gool::size get_client_size() override;
  gool::size get_window_size() override;
  void invalidate_rect(const gool::rect& area);
  void update_rect(const gool::rect& area) override { invalidate_rect(area); }
  void update_now() override;
  bool is_shown() override;
  void enable(bool on) override;
  bool is_enabled() override;
  // The frame around the client area: left, top, right and bottom widths.
  gool::rect get_frame_margins() override;
  // Moves the window's frame to the rectangle and marks the placement as set.
  bool set_window_rect(const gool::rect& place, bool client) override;
  void set_window_rect(const gool::rect& place) override { set_window_rect(place, false); }
  void destroy_window() override;
  gool::rect get_work_area() override;

  // Painting: WM_PAINT and WM_PRINTCLIENT.
  virtual void on_paint();
  virtual bool create_dc_graphics(HDC, const gool::rect&) { return false; }
  // The resolution changed for the element tree, the surface goes and everything repaints.
  void reset_graphics();
  // The back end lets its surface go; the next paint makes a new one.
  virtual void release_graphics() {}
  virtual void forward_to_surface(UINT, WPARAM, LPARAM) {}
  // The window becomes layered (per-pixel alpha, pictures through UpdateLayeredWindow) or
  // stops being so (window_layered.cpp).
  virtual void set_layered_style(bool on);
  // The corner preference (window_corners.cpp).
  void set_window_corners(int value) override { mswin::set_window_corners(hwnd, value, tool::get_os_version()); }
  int32_t get_window_corners() const { return mswin::get_window_corners(hwnd, tool::get_os_version()); }
  // The surface of the paint in progress (view::paint draws the document on it).
  gool::graphics* paint_graphics() override { return current_graphics.ptr(); }
  tool::handle<gool::graphics> exchange_paint_graphics(gool::graphics* g) override {
    return std::exchange(current_graphics, tool::handle<gool::graphics>(g));
  }
  // Drops the device-dependent caches of the element tree after a lost surface.
  void notify_surface_lost();

  // ---- Accessibility (window_accessibility.cpp) ----
  // WM_GETOBJECT: the UI Automation root provider (with engine option 17) or the root
  // element's MSAA object; 0, not handled, for anything else.
  virtual LRESULT on_get_object(WPARAM wparam, LPARAM lparam, int* handled);
  // Behavior events of elements are announced to accessibility clients first.
  bool send_event(html::event& e) override;
  void on_focus_changed(html::element* e, bool is_new) override;
  void notify_accessibility(html::element* e) override;
  // Tri-states: the window answered an MSAA request, a UI Automation root request.
  int32_t msaa_object_served = 255;
  int32_t uia_root_served = 255;

  // What the dispatcher calls; these services answer "not handled" until they exist.
  virtual bool on_moving(RECT& /*place*/) { return false; }
  // The user's move or resize loop: the view knows it is in one.
  using qjs::xview::on_replacement_end;
  using qjs::xview::on_replacement_start;
  virtual void on_replacement_start(int /*kind*/) { on_replacement_start(); }
  virtual void on_replacement_end(int /*kind*/) { on_replacement_end(); }
  virtual void on_dpi_change(int x_dpi, int y_dpi, const RECT& /*suggested*/) { on_resolution_change(x_dpi, y_dpi); }
  virtual bool on_window_key(int kind, uint32_t key_code, uint32_t key_state, int platform_key) {
    return on_key(kind, key_code, key_state, platform_key);
  }
  virtual bool on_window_mouse(int kind, uint32_t buttons, uint32_t key_state, gool::point at, int device) {
    return on_mouse(kind, buttons, key_state, at, device);
  }
  // WM_COMMAND from the menu bar (sys_menu_bar.cpp): a posted "click" on the item's element.
  virtual bool on_menu_command(WPARAM wparam, HWND owner);
  // The element whose "sys-menu-bar" behavior made the window's menu bar.
  tool::weak_handle<html::element> menu_bar_element;
  virtual void on_window_pos_changed(const WINDOWPOS*) {}

  // ---- Frame types and the frame-less hit test (window_frame.cpp) ----
  // 0 standard, 1 transparent (layered), 2 solid, 3 solid with shadow, 4 extended: the window
  // draws its own frame from 1 on; false without a root element.
  bool enable_window_frame(int mode) override;
  int get_window_controls_mode() const override;
  // The decided setting, else true for frames unless the root says otherwise; kept.
  bool is_resizable() override;
  // Frame-less windows: the document answers the hit test ("mousehittest"); else the system's,
  // with the sizing borders of a window that may not be resized answering HTBORDER.
  virtual LRESULT on_nc_hit_test(WPARAM wparam, LPARAM lparam, int* handled);
  // The extended frame type has no non-client area.
  virtual LRESULT on_nc_calc_size(WPARAM wparam, LPARAM lparam, int* handled);
  bool extend_frame_into_client_area(bool on);
  void apply_controls_styles();
  void restore_controls_styles();
  bool apply_frame_effects(int mode, int current_mode);
  tool::handle<window_controls> controls;

  // ---- Window services (window_services.cpp) ----
  // The frame is computed again.
  void refresh();
  bool animate_window(uint32_t duration, uint32_t flags);
  bool activate(bool bring_to_front);
  // Posts WM_CLOSE (forced: without the window as its sender); child windows are not closed.
  bool request_close(bool forced);
  bool request_close() override { return request_close(false); }
  tool::ustring get_caption();
  bool show_normal();
  bool is_minimised() const { return tri_state_true(minimised); }
  // Windows 11 and later.
  bool supports_os_feature() const;
  // Width / height kept while the user sizes the window; +infinity keeps none.
  void set_aspect_ratio(float ratio) { aspect_ratio = ratio; }
  float get_aspect_ratio() const { return aspect_ratio; }
  // The edge is a keypad digit (4 left, 9 top right ...).
  virtual bool on_sizing(int edge, RECT& place);
  gool::size get_screen_work_size();
  // The work area of the monitor nearest the rectangle's centre (the window's for an empty one).
  gool::rect get_work_area(const gool::rect& interest);
  bool set_topmost(bool on);
  bool is_topmost() const;
  // After a change of position or visibility: a new show command leaves full screen when it
  // is no longer maximised, and the view hears of the state.
  void track_show_state();
  float aspect_ratio = std::numeric_limits<float>::infinity();
  int32_t last_show_command = 0;

  // ---- Resolution and system metrics (window_resolution.cpp) ----
  // The resolution of the window's monitor, kept until reset or changed; the screen's, not
  // kept, without a native window or a monitor resolution (a resolution below 1 is none).
  gool::point get_resolution() override;
  // GetSystemMetrics at the window's horizontal resolution.
  int get_metric(int index) override;
  // The system-measure length kinds: scroll bars, small icons, borders, caption, caption
  // buttons and frame, from the metrics at the window's resolution and its state.
  int system_metric(int kind) override;

  // ---- State, caption, icon and size limits (window_state.cpp) ----
  // 0 no window, 1 shown, 2 minimised, 3 maximised, 4 hidden, 5 full screen.
  int get_window_state() override;
  bool set_window_state(int state) override;
  bool set_caption(tool::wchars text) override;
  // The icon of the frame and the task bar, drawn at 48 (small) and 256 pixels (big); null
  // takes it away.
  bool set_window_icon(gool::image* img) override;
  // Sets the window's small or big icon; the one this window made before is destroyed.
  void send_icon(WPARAM kind, HICON icon);
  void destroy_made_icons();
  // The small and big icons this window made.
  HICON made_icons[2] = {};
  int set_resizable(bool on) override;
  void set_minimizable(bool on) override;
  void set_maximizable(bool on) override;
  // Whether the window has its maximize box.
  bool is_maximizable() override;
  void set_min_size(gool::size dips) override;
  void set_max_size(gool::size dips) override;
  // The limits in 1/96 inch; false when none is set.
  virtual bool get_min_size(gool::size& out);
  virtual bool get_max_size(gool::size& out);
  gool::size min_size{}, max_size{};
  tool::handle<gool::image> window_icon;
  // Tri-states: set by set_window_state(2) and by set_window_state(5) until another state.
  int32_t minimised = 255;
  int32_t full_screen = 255;
  // Leaving full screen: the frame bits and the overlapped window's style come back.
  void restore_overlapped_style();

  // ---- File and folder dialogs (file_dialogs.cpp) ----
  tool::array<tool::ustring> show_file_dialog(int mode, tool::wchars caption, tool::wchars initial_path,
                                              const char16_t* default_extension, tool::wchars filter) override;
  bool show_folder_dialog(tool::wchars caption, tool::ustring& path) override;

  // ---- The notification-area icon, hot keys and flashing (tray.cpp, hotkeys.cpp) ----
  bool set_tray_icon(const tray_icon_params& p) override;
  bool remove_tray_icon() override;
  bool get_tray_icon_rect(gool::rect& out) override;
  // "TaskbarCreated": a present icon is added again; 1 when it was.
  virtual uint8_t on_taskbar_created();
  bool flash_window(int kind) override;
  // The id on success, 0 when the key has no virtual key or the combination is taken.
  uint32_t register_hotkey(uint32_t id, int32_t key_code, uint32_t modifiers) override;
  bool unregister_hotkey(uint32_t registration) override;
  // Tri-state: set by set_tray_icon, cleared by remove_tray_icon.
  int32_t tray_present = 255;
  tool::ustring tray_tooltip;
  HICON tray_icon = nullptr;

  // The view's media variables and the window's, screen's, devices' and system's
  // (window_media_vars.cpp).
  void init_media_vars() override;
  // Whether the window is on the current virtual desktop: 1, 0, or 255 when that cannot be told
  // (virtual_desktops.cpp).
  int32_t is_on_current_virtual_desktop();
  // Desktop switches reach the views from now on.
  void start_space_notifications() override;

  // ---- Attachment (window_attachment.cpp) ----
  // The window takes drops and, unless the process switched DirectManipulation off, gets its
  // pan and zoom viewports; then the view applies the parameters.
  void apply_creation_params(const html::window_params& creation);
  // Drops and viewports end with the native window.
  void on_destroy() override;
  // Touch and touchpad gestures (direct_manipulation.h).
  dm_state dm;

  // ---- Drag and drop (window_drag_drop.cpp) ----
  // Drags the data out through the system's drag loop; effect in: the operations allowed, out:
  // the one performed (0 when cancelled). True when the drag ended in a drop or a cancel.
  bool do_drag_drop(html::clipboard::data* data, int32_t& effect, html::element* source, gool::bitmap* picture,
                    gool::point hot_spot) override;
  // The cursors of a drag: the picture faded, the arrow over it, and the copy or no-drop sign;
  // hot_spot comes back as the arrow's point in them. False when they cannot be made.
  bool make_drag_cursors(gool::bitmap& picture, gool::point& hot_spot, tool::handle<gool::bitmap>& move,
                         tool::handle<gool::bitmap>& copy, tool::handle<gool::bitmap>& no_drop);
  // The window's OLE faces, made at attachment; the window holds one reference, and the faces
  // hold the window weakly, since the system may hold them longer than the window lives.
  mswin::drop_target* drop_faces = nullptr;
  mswin::drop_target& ensure_drop_faces();

  // ---- Modal and drag loops (modal_loop.cpp, drag_loop.cpp) ----
  // Shows the window as a modal dialog, disabling the engine windows that own it through
  // explicit parents, and pumps messages until it is closed or hidden; true when it ended with
  // the view's close value set. A WM_QUIT ends it and is posted again for the enclosing loop.
  bool run_modal() override;
  // run_drag_loop for a window that is not closing.
  bool do_event(int mode, bool& completed) override;
  // Pumps in a mode: 0 one message (waiting), 1 one message if any, 2 every queued message,
  // 3 until the mouse button goes up (completed false when cancelled), 4 the thread's pending
  // work. False when a WM_QUIT ended it (posted again) or it cannot run; mode 4 answers
  // whether work is left.
  bool run_drag_loop(int mode, bool& completed);

  // ---- The frame's scroll bars (scrollbars.cpp) ----
  bool set_hscrollbar(int32_t minimum, int32_t maximum, bool always_show, gool::size& client) override;
  bool set_vscrollbar(int32_t minimum, int32_t maximum, bool always_show, gool::size& client) override;
  // A coordinate whose bar cannot be read stays as it was.
  void get_scroll_pos(gool::point& out) override;
  // True when a position changed: the root was laid out again and repainted.
  bool set_scroll_pos(gool::point p) override;
  bool get_hscroll_info(bool& scrollable) override;
  bool get_vscroll_info(bool& scrollable) override;
  // WM_HSCROLL and WM_VSCROLL: the request as a scroll record for the document root; true
  // when the root handled it.
  virtual bool on_scroll_message(bool vertical, WPARAM wparam);
  bool set_scrollbar(int bar, int32_t minimum, int32_t maximum, bool always_show, gool::size& client);
  bool read_scrollable(int bar, bool& scrollable);
  // Set while a bar's range or the positions change (the size handler reads the first).
  uint8_t scrollbar_updating = 0;
  int32_t scroll_pos_updating = 0;

  // ---- Popup windows (window_popups.cpp) ----
  tool::handle<html::popup> create_popup_window(html::element* p, html::element* anchor, html::popup_place_function place,
                                                html::popup_placement& r) override;
  // Nothing closes while a native menu loop runs on a popup; true when a popup window went.
  bool close_popup(html::element* e, bool restore_focus) override;
  // A message taken from the thread's queue: clicks outside this view's popups close them, mouse
  // input on them is re-addressed to this window at the mapped point (true).
  bool filter_popup_message(MSG& msg);
  // The back end's popup object; the plain one draws nothing.
  virtual tool::handle<popup> create_popup();
  // This view's popup (not a child window) whose native window is the one given.
  popup* find_popup_of_window(HWND native);
  bool has_shown_popup();
  // The windows of windowed elements follow them (window_child_windows.cpp).
  void move_child_windows() override;
  bool moving_child_windows = false;

  // ---- Focus, capture and cursor (window_focus.cpp) ----
  // WM_SETFOCUS: the view takes its initial focus unless the focus came from inside or the
  // dispatcher itself is focusing the window.
  virtual bool on_set_focus(HWND previous);
  // WM_KILLFOCUS: to a child window showing an element of this view, that element takes the
  // focus; otherwise the view lets its focus go.
  virtual bool on_kill_focus(HWND next);
  bool set_focus_guarded(html::element* e, int reason, bool force) override;
  bool set_focus(html::element* e, int reason, bool force) override;
  bool is_active_window() const override;
  bool is_point_in_window(gool::point screen) override;
  gool::point get_cursor_position() override;
  // The native capture follows the element capture.
  void set_capture(html::element* e) override;
  void set_os_cursor(gool::cursor* c) override;

  // State the dispatcher keeps on the window.
  int32_t message_time = 0;
  gool::point last_mouse{};
  uint8_t non_client_mouse = 0;
  int32_t focus_change_guard = 0;
  uint8_t no_paint = 0;
  // Tri-states: 0 false, 1 true, 255 not set.
  int32_t ole_initialised_here = 255;
  int32_t destroying_window = 255;
  int32_t placement_set = 255;
  // The native window had WS_CHILD when it was attached.
  uint8_t is_child = 0;
  tool::handle<gool::cursor> window_cursor;
  // What the input method composes and where its candidates go (ime_state.h).
  ime_state ime;
  // The input method follows the focus element: attached with its content box as the
  // candidate area, or detached (window_text_input.cpp).
  bool enable_ime(bool on) override;
  // The host's delegate first, else the touch keyboard shows or closes. Always true.
  bool notify_text_input(html::element* e, tool::wchars text) override;

  // Tri-state test: neither 0, 255 nor -1.
  static bool tri_state_true(int32_t v) { return v != 0 && v != 255 && v != -1; }
  bool is_destroying_window() const { return tri_state_true(destroying_window); }
  // The view is going or its native window is being destroyed.
  bool is_closing() const override { return destroying || is_destroying_window(); }

  // Set while a paint runs; a second paint is refused meanwhile.
  bool painting = false;
  // The surface element painting draws on during a paint.
  tool::handle<gool::graphics> current_graphics;
  // The union of the areas invalidated since the last paint.
  gool::rect dirty_area{};
  // Keeps the creation parameters that apply_creation_params and the first rectangle read.
  html::window_params params;
  // Set while the first rectangle is applied: it is in the pixels of the monitor it lies on, so
  // a resolution change that the move brings keeps it rather than the system's suggestion.
  bool placing_first_rect = false;
  // A destroy asked while a message was handled; the window procedure gives it effect after.
  bool destroy_pending = false;
  tool::mutex pump_lock;

private:
  bool filter_popup_button_down(MSG& msg);
  bool readdress_to_window(MSG& msg);
};

}  // namespace mswin
