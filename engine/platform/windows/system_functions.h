// The window layer's lazily bound system functions, in the order the start-up registration
// builds them, and its thread-local slot. Test each proxy with `bind` before calling it and
// take the caller's fallback when it answers false.
#pragma once

#include <dwmapi.h>
#include <setupapi.h>
#include <shellscalingapi.h>
#include <shobjidl.h>
#include <uiautomation.h>
#include <uxtheme.h>
#include <windows.h>
#include <winspool.h>

#include "tool/os/func_proxy.h"

namespace mswin::system_functions {

using enable_mouse_in_pointer_proxy = tool::func_proxy<BOOL(BOOL)>;
using enum_printers_proxy = tool::func_proxy<BOOL(DWORD, LPWSTR, DWORD, LPBYTE, DWORD, LPDWORD, LPDWORD)>;
using default_printer_proxy = tool::func_proxy<decltype(GetDefaultPrinterW)>;
// Where the layer declares the function, the proxy takes its very type: a call through a
// pointer of another type (an int for an enum, void* for a structure) is undefined.
using is_composition_active_proxy = tool::func_proxy<decltype(IsCompositionActive)>;
using system_metrics_for_dpi_proxy = tool::func_proxy<decltype(GetSystemMetricsForDpi)>;
using register_session_notification_proxy = tool::func_proxy<BOOL(HWND, DWORD)>;
using dpi_for_monitor_proxy = tool::func_proxy<decltype(GetDpiForMonitor)>;
using adjust_window_rect_for_dpi_proxy = tool::func_proxy<decltype(AdjustWindowRectExForDpi)>;
using notify_icon_rect_proxy = tool::func_proxy<decltype(Shell_NotifyIconGetRect)>;
using item_from_parsing_name_proxy = tool::func_proxy<decltype(SHCreateItemFromParsingName)>;
using extend_frame_proxy = tool::func_proxy<decltype(DwmExtendFrameIntoClientArea)>;
using set_window_attribute_proxy = tool::func_proxy<decltype(DwmSetWindowAttribute)>;
using get_window_attribute_proxy = tool::func_proxy<decltype(DwmGetWindowAttribute)>;
using colorization_color_proxy = tool::func_proxy<decltype(DwmGetColorizationColor)>;
using window_composition_attribute_proxy = tool::func_proxy<decltype(SetWindowCompositionAttribute)>;
using raw_element_provider_proxy = tool::func_proxy<decltype(UiaReturnRawElementProvider)>;
using host_provider_proxy = tool::func_proxy<decltype(UiaHostProviderFromHwnd)>;
using raise_automation_event_proxy = tool::func_proxy<decltype(UiaRaiseAutomationEvent)>;
using clients_listening_proxy = tool::func_proxy<decltype(UiaClientsAreListening)>;
using pointer_type_proxy = tool::func_proxy<BOOL(uint32_t, DWORD*)>;
using class_devices_proxy = tool::func_proxy<decltype(SetupDiGetClassDevsW)>;
using enum_device_info_proxy = tool::func_proxy<decltype(SetupDiEnumDeviceInfo)>;
using destroy_device_list_proxy = tool::func_proxy<decltype(SetupDiDestroyDeviceInfoList)>;
using device_id_proxy = tool::func_proxy<decltype(CM_Get_Device_IDW)>;

// "user32.dll"
enable_mouse_in_pointer_proxy& enable_mouse_in_pointer();
system_metrics_for_dpi_proxy& get_system_metrics_for_dpi();
adjust_window_rect_for_dpi_proxy& adjust_window_rect_ex_for_dpi();
window_composition_attribute_proxy& set_window_composition_attribute();
pointer_type_proxy& get_pointer_type();
// "winspool.drv", "uxtheme.dll", "wtsapi32.dll", "shcore.dll"
enum_printers_proxy& enum_printers();
default_printer_proxy& get_default_printer();
is_composition_active_proxy& is_composition_active();
register_session_notification_proxy& wts_register_session_notification();
dpi_for_monitor_proxy& get_dpi_for_monitor();
// "shell32.dll"
notify_icon_rect_proxy& shell_notify_icon_get_rect();
item_from_parsing_name_proxy& sh_create_item_from_parsing_name();
// "dwmapi.dll"
extend_frame_proxy& dwm_extend_frame_into_client_area();
set_window_attribute_proxy& dwm_set_window_attribute();
get_window_attribute_proxy& dwm_get_window_attribute();
colorization_color_proxy& dwm_get_colorization_color();
// "uiautomationcore.dll"
raw_element_provider_proxy& uia_return_raw_element_provider();
host_provider_proxy& uia_host_provider_from_hwnd();
raise_automation_event_proxy& uia_raise_automation_event();
clients_listening_proxy& uia_clients_are_listening();
// "SetupAPI.dll"
class_devices_proxy& setup_di_get_class_devs();
enum_device_info_proxy& setup_di_enum_device_info();
destroy_device_list_proxy& setup_di_destroy_device_info_list();
device_id_proxy& cm_get_device_id();

// The window layer's thread-local slot (the popup message hook of each user-interface thread).
DWORD thread_slot();

// The start-up sequence builds them all, in the table's order; the release runs at exit.
void build();
void release();

}  // namespace mswin::system_functions
