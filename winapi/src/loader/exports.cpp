// The functions the layer exports through its virtual modules, one line each. Every other
// function that the engine binds lazily stays missing.
#include "loader/exports.h"

#include <iterator>

#include "dwmapi.h"
#include "d2d1.h"
#include "d3d11.h"
#include "dcomp.h"
#include "dwrite.h"
#include "fileapi.h"
#include "oleidl.h"
#include "prntvpt.h"
#include "shell.h"
#include "shobjidl.h"
#include "shellapi.h"
#include "setupapi.h"
#include "shellscalingapi.h"
#include "uiautomation.h"
#include "sysinfoapi.h"
#include "uxtheme.h"
#include "winnls.h"
#include "winspool.h"
#include "winuser.h"

namespace winapi {
namespace {

template <class F>
void* address_of(F* function) {
  return reinterpret_cast<void*>(function);
}

const export_entry exports[] = {
    {"kernel32.dll", "LocaleNameToLCID", address_of(&LocaleNameToLCID)},
    {"kernel32.dll", "GetComputerNameExW", address_of(&GetComputerNameExW)},
    {"kernel32.dll", "GetFinalPathNameByHandleW", address_of(&GetFinalPathNameByHandleW)},
    {"shell32.dll", "SHGetKnownFolderPath", address_of(&SHGetKnownFolderPath)},
    {"shell32.dll", "SHGetImageList", address_of(&SHGetImageList), 727},
    {"shell32.dll", "Shell_NotifyIconGetRect", address_of(&Shell_NotifyIconGetRect)},
    {"shell32.dll", "SHCreateStdEnumFmtEtc", address_of(&SHCreateStdEnumFmtEtc), 74},
    {"shell32.dll", "SHCreateItemFromParsingName", address_of(&SHCreateItemFromParsingName)},
    // The window manager's functions of Windows 10 that older systems lack.
    {"user32.dll", "AdjustWindowRectExForDpi", address_of(&AdjustWindowRectExForDpi)},
    {"user32.dll", "GetSystemMetricsForDpi", address_of(&GetSystemMetricsForDpi)},
    {"shcore.dll", "GetDpiForMonitor", address_of(&GetDpiForMonitor)},
    {"uxtheme.dll", "IsCompositionActive", address_of(&IsCompositionActive)},
    // The desktop window manager.
    {"dwmapi.dll", "DwmGetColorizationColor", address_of(&DwmGetColorizationColor)},
    {"dwmapi.dll", "DwmSetWindowAttribute", address_of(&DwmSetWindowAttribute)},
    {"dwmapi.dll", "DwmGetWindowAttribute", address_of(&DwmGetWindowAttribute)},
    {"dwmapi.dll", "DwmExtendFrameIntoClientArea", address_of(&DwmExtendFrameIntoClientArea)},
    {"user32.dll", "SetWindowCompositionAttribute", address_of(&SetWindowCompositionAttribute)},
    {"user32.dll", "GetPointerType", address_of(&GetPointerType)},
    // Direct2D, DirectWrite and Direct3D, and the user's locale name they look fonts up by.
    {"kernel32.dll", "GetUserDefaultLocaleName", address_of(&GetUserDefaultLocaleName)},
    {"d2d1.dll", "D2D1CreateFactory", address_of(&D2D1CreateFactory)},
    {"d2d1.dll", "D2D1MakeRotateMatrix", address_of(&D2D1MakeRotateMatrix)},
    {"d2d1.dll", "D2D1MakeSkewMatrix", address_of(&D2D1MakeSkewMatrix)},
    {"d2d1.dll", "D2D1InvertMatrix", address_of(&D2D1InvertMatrix)},
    {"dwrite.dll", "DWriteCreateFactory", address_of(&DWriteCreateFactory)},
    {"d3d11.dll", "D3D11CreateDevice", address_of(&D3D11CreateDevice)},
    {"dcomp.dll", "DCompositionCreateDevice2", address_of(&DCompositionCreateDevice2)},
    // UI Automation of windows that serve providers.
    {"uiautomationcore.dll", "UiaReturnRawElementProvider", address_of(&UiaReturnRawElementProvider)},
    {"uiautomationcore.dll", "UiaHostProviderFromHwnd", address_of(&UiaHostProviderFromHwnd)},
    {"uiautomationcore.dll", "UiaRaiseAutomationEvent", address_of(&UiaRaiseAutomationEvent)},
    {"uiautomationcore.dll", "UiaClientsAreListening", address_of(&UiaClientsAreListening)},
    // The print spooler's printers.
    {"winspool.drv", "EnumPrintersW", address_of(&EnumPrintersW)},
    {"winspool.drv", "GetDefaultPrinterW", address_of(&GetDefaultPrinterW)},
    // Print tickets of the print path.
    {"prntvpt.dll", "PTOpenProvider", address_of(&PTOpenProvider)},
    {"prntvpt.dll", "PTConvertDevModeToPrintTicket", address_of(&PTConvertDevModeToPrintTicket)},
    {"prntvpt.dll", "PTCloseProvider", address_of(&PTCloseProvider)},
    // Device enumeration, by which the touch keyboard tells a hardware keyboard.
    {"setupapi.dll", "SetupDiGetClassDevsW", address_of(&SetupDiGetClassDevsW)},
    {"setupapi.dll", "SetupDiEnumDeviceInfo", address_of(&SetupDiEnumDeviceInfo)},
    {"setupapi.dll", "SetupDiDestroyDeviceInfoList", address_of(&SetupDiDestroyDeviceInfoList)},
    {"setupapi.dll", "CM_Get_Device_IDW", address_of(&CM_Get_Device_IDW)},
};

}  // namespace

const export_entry* export_table(size_t& count) {
  count = std::size(exports);
  return exports;
}

}  // namespace winapi
