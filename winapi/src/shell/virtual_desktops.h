// The shell's virtual desktops, kept in-process: numbered desktops with fixed identifiers, the
// current one, the desktop of each window (the first desktop until a window is moved), and the
// receivers registered for notifications. Tests switch desktops, move windows and take the
// service away (creation then fails as with a shell that refuses).
#pragma once

#include "shobjidl.h"

namespace winapi::shell {

// The immersive shell's service provider (the class factory of CLSID_ImmersiveShell).
HRESULT create_immersive_shell(IUnknown** object);

// Makes the desktop current (desktops up to it come into being) and tells every registered
// receiver that the current desktop changed, outside the lock.
void switch_virtual_desktop(int index);
void move_window_to_virtual_desktop(HWND hwnd, int index);
void remove_virtual_desktop_service(bool removed);
// The identifier of a desktop (index from 0).
GUID virtual_desktop_id(int index);
int virtual_desktop_receiver_count();

}  // namespace winapi::shell
