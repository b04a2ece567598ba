// The native window of a popup: the two popup window classes, the popup object that a popup
// window holds in GWLP_USERDATA, its window procedure, and the thread's message hook through
// which clicks around popups reach their owner views. A popup never takes the activation.
#pragma once

#include <windows.h>

#include "html/view/popup.h"
#include "tool/os/os_version.h"
#include "tool/weak.h"

namespace mswin {

class window;

inline constexpr const WCHAR* popup_class_name = u"Z-QUORN-POPUP";
inline constexpr const WCHAR* transparent_popup_class_name = u"Z-QUORN-POPUP-TRANSPARENT";
// The focus-loss check of every popup window, and its period.
inline constexpr UINT_PTR popup_focus_timer_id = 175;
inline constexpr UINT popup_focus_timer_ms = 20;

// Registers both classes on the first call; the first class's atom guards it.
bool register_popup_classes();
void unregister_popup_classes();

// The corner preference of a window or popup (1 square, 2 small rounding, 3 rounding, else the
// system's): only from Windows 11 build 22621 on, where the system keeps it; false elsewhere or
// when the call fails. Reading answers 1 on earlier systems and 0x80000000 (unset) for the
// system's default or a failed read. `os_version`: the code of tool::get_os_version.
bool set_window_corners(HWND hwnd, int value, int os_version);
int32_t get_window_corners(HWND hwnd, int os_version);

class popup : public html::popup {
public:
  popup();

  // The view whose element the popup shows; null once that view is gone.
  window* owner() const;
  void set_owner(window* w);

  void close() override;
  void update_rect(const gool::rect& area) override;
  void update_now();
  // A user move by the caption, as if the caption were dragged.
  void start_moving();
  void invalidate_all();
  gool::size get_client_size() override;
  gool::point get_client_origin() override;
  gool::point get_window_position() override;
  gool::size get_window_size() override;

  // WM_DESTROY: the owner hears the popup closed, and the window's reference goes.
  void on_destroy();
  void paint();
  // Draws the client area into a foreign device context (WM_PRINTCLIENT); false when nothing was drawn.
  virtual bool print_client(HDC /*dc*/, const gool::rect& /*area*/) { return false; }
  // The window becomes layered (per-pixel alpha) or stops being so.
  virtual void set_layered_style(bool on);
  // The backdrop asked of the system, encoded as a window's blur-behind value (material in the
  // low byte, where it applies in bits 8-11); true when the value changed.
  virtual bool set_blur_behind(int value);
  int get_blur_behind() const { return blur_behind; }
  bool set_window_corners(int value) { return mswin::set_window_corners(hwnd, value, tool::get_os_version()); }
  int32_t get_window_corners() const { return mswin::get_window_corners(hwnd, tool::get_os_version()); }
  // The application lost the foreground: a popup closes, a tool window stays.
  void close_on_focus_loss();

  // 2 while a move that start_moving began runs.
  int32_t move_state = 0;
  // The foreground window when the popup was made: another one in front closes the popup.
  HWND foreground_at_creation = nullptr;
  int32_t blur_behind = 0;

private:
  tool::weak_handle<html::view> owner_;
};

LRESULT CALLBACK popup_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Records the layered setting of a window or popup and gives its native window (when it has
// one) WS_EX_LAYERED or takes it away.
void apply_layered_style(html::iwindow& w, bool on);

// ---- The thread's popup message hook (popup_hook.cpp) ----
// Installs the WH_GETMESSAGE hook on the calling thread once.
void install_popup_hook();
// Removes the calling thread's hook when none of its views shows a popup; a hook whose slot
// cannot be cleared stays installed.
void remove_unused_popup_hook();
bool has_popup_hook();
LRESULT CALLBACK popup_message_hook(int code, WPARAM wparam, LPARAM lparam);

// While a native menu loop runs on one of the thread's popups, popups are not closed; the
// mark goes with that popup's window.
void enter_menu_loop(HWND popup_window);
void exit_menu_loop(HWND popup_window);
bool in_menu_loop();

}  // namespace mswin
