// The accessibility bridge for Linux screen readers: the windows' MSAA objects (asked for by
// WM_GETOBJECT, as any client asks) served on the accessibility bus through ATK and its bridge,
// on a thread of its own running GLib's main loop. It starts with the first top-level window
// shown, and only when the environment names a bus (AT_SPI_BUS_ADDRESS or
// DBUS_SESSION_BUS_ADDRESS, and NO_AT_BRIDGE is not 1); otherwise nothing of it loads.
#pragma once

namespace winapi::atspi {

void window_shown();
// Whether the bridge may start; the test programs forbid it until a test allows it.
void allow_bridge(bool on);
bool bridge_running();

}  // namespace winapi::atspi
