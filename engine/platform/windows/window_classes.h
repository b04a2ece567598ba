// The engine's child window class and its registered messages, registered once per process by
// the application and unregistered at its shutdown, and the child window procedure.
#pragma once

#include <windows.h>

namespace mswin {

// The registered message numbers ("TrovexWhois", "TrovexIdle", "TrovexTrayCallback"); 0 until
// the class registration ran.
struct registered_messages {
  UINT whois = 0;
  UINT idle = 0;
  UINT tray_callback = 0;
};
const registered_messages& messages();

// The answer of an engine window to "TrovexWhois".
constexpr LRESULT whois_answer = 175;
inline constexpr const WCHAR* child_class_name = u"Z-QUORN-CHILD";

// Registers the messages and the class and installs the accent-colour resolver when the
// system offers the colorization colour; a second call does nothing. True when registered.
// Unregistering puts the graphics layer's own resolver back.
bool register_child_class();
void unregister_child_class();
bool is_child_class_registered();

LRESULT CALLBACK child_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace mswin
