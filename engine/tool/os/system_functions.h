// The lazily bound system functions that the start-up registrations build, each reached
// through its proxy (call `bind` first, and fall back when it answers false).
#pragma once

#include <sysinfoapi.h>
#include <windef.h>

#include "tool/os/func_proxy.h"

namespace tool::system_functions {

using known_folder_path_proxy = func_proxy<HRESULT(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*)>;
using locale_name_to_lcid_proxy = func_proxy<LCID(LPCWSTR, DWORD)>;
using computer_name_ex_proxy = func_proxy<BOOL(COMPUTER_NAME_FORMAT, LPWSTR, LPDWORD)>;
using final_path_name_proxy = func_proxy<DWORD(HANDLE, LPWSTR, DWORD, DWORD)>;

// "SHGetKnownFolderPath" of "shell32.dll".
known_folder_path_proxy& sh_get_known_folder_path();
// "LocaleNameToLCID" and "GetComputerNameExW" of "kernel32.dll".
locale_name_to_lcid_proxy& locale_name_to_lcid();
computer_name_ex_proxy& get_computer_name_ex();
// "GetFinalPathNameByHandleW" of "kernel32.dll".
final_path_name_proxy& get_final_path_name_by_handle();

}  // namespace tool::system_functions
