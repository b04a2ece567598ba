// The Windows layer of the process-wide application: OLE, pointer input, the process command
// line, system colours and fonts, and the imaging factory; base of the Direct2D and GDI+
// applications. `instance` makes the one application of the process, choosing its back end.
#pragma once

#include <directmanipulation.h>
#include <mlang.h>
#include <shobjidl.h>
#include <wincodec.h>

#include "html/view/application.h"
#include "tool/os/com_asset.h"

namespace html {
struct window_params;
}

namespace mswin {

class window;

class application : public html::application {
public:
  application();
  ~application() override;

  // The application of the process, made on the first call under the application lock with
  // the back end that the graphics layer and the command line choose; null when no back end
  // can start (and again on every call while none can).
  static application* instance();
  // Reads the back-end switches of the process command line into the graphics layer and the
  // themes flag.
  static void parse_switches();
  // Lets go of the process's application; its final release clears the instance, so the next
  // `instance` makes a new one.
  static void release_instance();

  static const void* type_id();
  const void* get_type_id() const override { return type_id(); }
  bool is_of_type(const void* id) const override { return id == type_id() || id == nullptr; }
  tool::chars get_type_name() const override { return tool::chars("win.application"); }

  void before_final_release() override;
  tool::slice<tool::ustring> get_arguments() override;
  bool start() override;
  // Starts with the host's argument list in place of the process command line; an empty list
  // keeps the command line.
  bool start_with_arguments(tool::slice<tool::ustring> args);
  // The imaging factory, made on the first call and kept (not counted for the caller); null
  // when it cannot be made, and the next call tries again.
  void* get_wic_factory() override;
  bool get_system_font(tool::wchars name, system_font& out) override;
  bool font_link_fallback(tool::wchars language, char32_t ch, tool::array<tool::ustring>& families) override;

  // The message loop of the calling thread: messages through the filter hooks, translation
  // and dispatch; an empty queue gives the idle work a turn and waits at most 8 ms for input.
  // Returns the code of the WM_QUIT that ends it.
  int run_message_loop() override;
  // Ends the calling thread's loop once the messages queued before it are dispatched.
  void quit(int exit_code) override;
  // The back end's window object for the parameters, without a native window yet; null here.
  virtual tool::handle<window> create_window_object(const html::window_params& params);
  // The back end's frame window with its native window for the parameters; null here.
  using gool::application::create_frame_window;
  virtual tool::handle<window> create_frame_window(const html::window_params&) { return nullptr; }
  // Queues the back end's font lookups that the first document's text will ask for on the
  // layer's worker, after the fonts and the built-in style sheet are read; none here.
  virtual void start_reading_common_fonts() {}
  // Printers (printers.cpp): the spooler's list with the default printer first; a target
  // chosen by name or id, by the print set-up dialog, or the default printer; a new
  // device-context print target.
  void get_printers(tool::array<gool::printer_info>& out) override;
  tool::handle<gool::print_target> print_setup_dialog(html::view* parent, tool::wchars printer_name) override;
  tool::handle<gool::print_target> create_print_target() override;

  // Virtual desktops (virtual_desktops.cpp): true when the shell's desktop manager exists,
  // making it and registering for desktop switches on the first call and on each call while
  // the shell refuses. The window's desktop: 1 current, 0 another, 255 unknown; its id in the
  // braced registry form, or undefined.
  bool ensure_desktop_services();

  // DirectManipulation (direct_manipulation.cpp): the process's manager, made by the first
  // window that wants one (null when it cannot be made, and the next try makes it again).
  IDirectManipulationManager* make_manipulation_manager();
  IDirectManipulationManager* manipulation_manager() const { return manipulation_manager_.ptr(); }
  int get_virtual_desktop(HWND hwnd);
  tool::value get_virtual_desktop_id(HWND hwnd);

private:
  void release_desktop_notifications();
  // Clears the instance when it is this object (its final release).
  static void forget_instance(application* app);

  com::asset<IWICImagingFactory> imaging_factory_;
  com::asset<IMLangFontLink2> font_link_;
  com::asset<IVirtualDesktopManager> desktop_manager_;
  com::asset<IVirtualDesktopNotificationService> desktop_notifications_;
  com::asset<IDirectManipulationManager> manipulation_manager_;
  DWORD desktop_cookie_ = 0;
};

// Makes `instance` the graphics interface's source of the process's application (start-up).
void install_application_source();

// The accent colour (alpha 255), computed on first use and kept until reset; the dispatcher
// resets it when the system's settings or colorization change.
uint32_t accent_color();
void reset_accent_color();
// The accent colour as a system of that version code gives it, without the cache.
uint32_t accent_color_for(int os_code);
// The system-colour resolver the window classes install into the graphics layer's hook:
// 0xFF000026 is the accent colour, every other code the graphics layer's default.
uint32_t resolve_system_color(uint32_t code);

}  // namespace mswin
