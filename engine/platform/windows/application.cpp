// The Windows application: construction (pointer input, the built-in behaviors), shutdown,
// the command line as the argument list, OLE at start and the imaging factory.
#include "platform/windows/application.h"

#include <ole.h>
#include <shellapi.h>

#include "api/handle_registry.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/windowed_element.h"
#include "html/markup/name_registries.h"
#include "platform/windows/backend_choice.h"
#include "platform/windows/command_line.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/popup.h"
#include "platform/windows/sys_menu.h"
#include "platform/windows/window.h"
#include "platform/windows/window_classes.h"

namespace mswin {

const void* application::type_id() {
  static const char id = 0;
  return &id;
}

application::application() {
  // a host that only calls the function table parses its first document after this
  html::init_name_registries(true);
  if (system_functions::enable_mouse_in_pointer().bind()) system_functions::enable_mouse_in_pointer()(TRUE);
  html::register_builtin_behaviors();
  html::behavior::register_sys_menu_factories();
  html::register_factory_of<html::behavior::windowed_element_factory>("windowed");
  register_child_class();
  register_popup_classes();
}

// Every COM object the application made is released here, whatever the shutdown path.
application::~application() {
  unregister_child_class();
  unregister_popup_classes();
  release_desktop_notifications();
  desktop_manager_.release();
  manipulation_manager_.release();
  font_link_.release();
  imaging_factory_.release();
}

void application::before_final_release() {
  {
    tool::auto_lock guard(application_lock());
    forget_instance(this);
  }
  // Hosts' handles end with the engine (a sweep begun already is left to finish).
  if (trovex::handle_registry::has_instance()) trovex::handle_registry::instance().shutdown_sweep();
  tool::auto_lock guard(application_lock());
  html::application::before_final_release();
}

tool::slice<tool::ustring> application::get_arguments() {
  if (!has_arguments()) {
    tool::array<tool::ustring> args;
    for_each_command_line_argument([&](tool::wchars arg) { args.push(tool::ustring(arg)); });
    set_arguments(args.to_slice());
  }
  return html::application::get_arguments();
}

bool application::start() {
  OleInitialize(nullptr);
  return html::application::start();
}

bool application::start_with_arguments(tool::slice<tool::ustring> args) {
  if (args.length != 0) set_arguments(args);
  return start();
}

void* application::get_wic_factory() {
  tool::auto_lock guard(application_lock());
  if (!imaging_factory_)
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     imaging_factory_.target_void());
  return imaging_factory_.ptr();
}

tool::handle<window> application::create_window_object(const html::window_params&) { return nullptr; }

}  // namespace mswin
