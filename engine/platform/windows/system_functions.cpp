// The window layer's lazily bound system functions, built at start-up in one fixed order and
// released at exit.
#include "platform/windows/system_functions.h"

#include "tool/startup.h"

namespace mswin::system_functions {

namespace {

using tool::startup::slot;

constinit slot<enable_mouse_in_pointer_proxy> enable_mouse_in_pointer_fn;
constinit slot<enum_printers_proxy> enum_printers_fn;
constinit slot<default_printer_proxy> default_printer_fn;
constinit slot<is_composition_active_proxy> is_composition_active_fn;
constinit slot<system_metrics_for_dpi_proxy> system_metrics_for_dpi_fn;
constinit slot<register_session_notification_proxy> register_session_notification_fn;
constinit slot<dpi_for_monitor_proxy> dpi_for_monitor_fn;
constinit slot<adjust_window_rect_for_dpi_proxy> adjust_window_rect_for_dpi_fn;
constinit slot<notify_icon_rect_proxy> notify_icon_rect_fn;
constinit slot<item_from_parsing_name_proxy> item_from_parsing_name_fn;
constinit slot<extend_frame_proxy> extend_frame_fn;
constinit slot<set_window_attribute_proxy> set_window_attribute_fn;
constinit slot<get_window_attribute_proxy> get_window_attribute_fn;
constinit slot<colorization_color_proxy> colorization_color_fn;
// constinit makes the compiler reject a slot that would need code to initialize it, so the slots
// do not depend on the order in which static objects are constructed.
constinit slot<window_composition_attribute_proxy> window_composition_attribute_fn;
constinit slot<raw_element_provider_proxy> raw_element_provider_fn;
constinit slot<host_provider_proxy> host_provider_fn;
constinit slot<raise_automation_event_proxy> raise_automation_event_fn;
constinit slot<clients_listening_proxy> clients_listening_fn;
constinit slot<pointer_type_proxy> pointer_type_fn;
constinit slot<class_devices_proxy> class_devices_fn;
constinit slot<enum_device_info_proxy> enum_device_info_fn;
constinit slot<destroy_device_list_proxy> destroy_device_list_fn;
constinit slot<device_id_proxy> device_id_fn;
// TLS_OUT_OF_INDEXES stands for "no slot": before build, after release, and when TlsAlloc fails,
// since that is also its failure result.
DWORD window_thread_slot = TLS_OUT_OF_INDEXES;

}  // namespace

void build() {
  enable_mouse_in_pointer_fn.build("user32.dll", "EnableMouseInPointer");
  enum_printers_fn.build("winspool.drv", "EnumPrintersW");
  default_printer_fn.build("winspool.drv", "GetDefaultPrinterW");
  is_composition_active_fn.build("uxtheme.dll", "IsCompositionActive");
  system_metrics_for_dpi_fn.build("user32.dll", "GetSystemMetricsForDpi");
  register_session_notification_fn.build("wtsapi32.dll", "WTSRegisterSessionNotification");
  dpi_for_monitor_fn.build("shcore.dll", "GetDpiForMonitor");
  adjust_window_rect_for_dpi_fn.build("user32.dll", "AdjustWindowRectExForDpi");
  notify_icon_rect_fn.build("shell32.dll", "Shell_NotifyIconGetRect");
  item_from_parsing_name_fn.build("shell32.dll", "SHCreateItemFromParsingName");
  extend_frame_fn.build("dwmapi.dll", "DwmExtendFrameIntoClientArea");
  set_window_attribute_fn.build("dwmapi.dll", "DwmSetWindowAttribute");
  get_window_attribute_fn.build("dwmapi.dll", "DwmGetWindowAttribute");
  colorization_color_fn.build("dwmapi.dll", "DwmGetColorizationColor");
  window_composition_attribute_fn.build("user32.dll", "SetWindowCompositionAttribute");
  raw_element_provider_fn.build("uiautomationcore.dll", "UiaReturnRawElementProvider");
  host_provider_fn.build("uiautomationcore.dll", "UiaHostProviderFromHwnd");
  raise_automation_event_fn.build("uiautomationcore.dll", "UiaRaiseAutomationEvent");
  clients_listening_fn.build("uiautomationcore.dll", "UiaClientsAreListening");
  pointer_type_fn.build("user32.dll", "GetPointerType");
  class_devices_fn.build("SetupAPI.dll", "SetupDiGetClassDevsW");
  enum_device_info_fn.build("SetupAPI.dll", "SetupDiEnumDeviceInfo");
  device_id_fn.build("SetupAPI.dll", "CM_Get_Device_IDW");
  destroy_device_list_fn.build("SetupAPI.dll", "SetupDiDestroyDeviceInfoList");
  window_thread_slot = TlsAlloc();
}

void release() {
  if (window_thread_slot != TLS_OUT_OF_INDEXES) TlsFree(window_thread_slot);
  window_thread_slot = TLS_OUT_OF_INDEXES;
  destroy_device_list_fn.release();
  device_id_fn.release();
  enum_device_info_fn.release();
  class_devices_fn.release();
  pointer_type_fn.release();
  clients_listening_fn.release();
  raise_automation_event_fn.release();
  host_provider_fn.release();
  raw_element_provider_fn.release();
  window_composition_attribute_fn.release();
  colorization_color_fn.release();
  get_window_attribute_fn.release();
  set_window_attribute_fn.release();
  extend_frame_fn.release();
  item_from_parsing_name_fn.release();
  notify_icon_rect_fn.release();
  adjust_window_rect_for_dpi_fn.release();
  dpi_for_monitor_fn.release();
  register_session_notification_fn.release();
  system_metrics_for_dpi_fn.release();
  is_composition_active_fn.release();
  default_printer_fn.release();
  enum_printers_fn.release();
  enable_mouse_in_pointer_fn.release();
}

enable_mouse_in_pointer_proxy& enable_mouse_in_pointer() { return enable_mouse_in_pointer_fn.get(); }
system_metrics_for_dpi_proxy& get_system_metrics_for_dpi() { return system_metrics_for_dpi_fn.get(); }
adjust_window_rect_for_dpi_proxy& adjust_window_rect_ex_for_dpi() { return adjust_window_rect_for_dpi_fn.get(); }
window_composition_attribute_proxy& set_window_composition_attribute() { return window_composition_attribute_fn.get(); }
pointer_type_proxy& get_pointer_type() { return pointer_type_fn.get(); }
enum_printers_proxy& enum_printers() { return enum_printers_fn.get(); }
default_printer_proxy& get_default_printer() { return default_printer_fn.get(); }
is_composition_active_proxy& is_composition_active() { return is_composition_active_fn.get(); }
register_session_notification_proxy& wts_register_session_notification() { return register_session_notification_fn.get(); }
dpi_for_monitor_proxy& get_dpi_for_monitor() { return dpi_for_monitor_fn.get(); }
notify_icon_rect_proxy& shell_notify_icon_get_rect() { return notify_icon_rect_fn.get(); }
item_from_parsing_name_proxy& sh_create_item_from_parsing_name() { return item_from_parsing_name_fn.get(); }
extend_frame_proxy& dwm_extend_frame_into_client_area() { return extend_frame_fn.get(); }
set_window_attribute_proxy& dwm_set_window_attribute() { return set_window_attribute_fn.get(); }
get_window_attribute_proxy& dwm_get_window_attribute() { return get_window_attribute_fn.get(); }
colorization_color_proxy& dwm_get_colorization_color() { return colorization_color_fn.get(); }
raw_element_provider_proxy& uia_return_raw_element_provider() { return raw_element_provider_fn.get(); }
host_provider_proxy& uia_host_provider_from_hwnd() { return host_provider_fn.get(); }
raise_automation_event_proxy& uia_raise_automation_event() { return raise_automation_event_fn.get(); }
clients_listening_proxy& uia_clients_are_listening() { return clients_listening_fn.get(); }
class_devices_proxy& setup_di_get_class_devs() { return class_devices_fn.get(); }
enum_device_info_proxy& setup_di_enum_device_info() { return enum_device_info_fn.get(); }
device_id_proxy& cm_get_device_id() { return device_id_fn.get(); }
destroy_device_list_proxy& setup_di_destroy_device_info_list() { return destroy_device_list_fn.get(); }

// Returned by value, so a copy kept past release names a freed index. A caller can get
// TLS_OUT_OF_INDEXES, which is not a usable index.
DWORD thread_slot() { return window_thread_slot; }

}  // namespace mswin::system_functions
