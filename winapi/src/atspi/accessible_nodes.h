// The ATK objects of the bridge: the application (its frames, one per visible top-level
// window), each frame (the window, whose one child is its client object) and the objects below
// (each over one IAccessible, its children asked for once and kept). Everything here runs on
// the bridge's thread.
#pragma once

#include "atspi/atk_calls.h"
#include "oleacc.h"

namespace winapi::atspi {

// The one GObject type of the bridge's objects, registered on first use.
GType node_type();
// The application object, made on first use.
AtkObject* application_object();
// A new object over the accessible object (its reference taken over), below the parent.
AtkObject* make_accessible_object(IAccessible* object, AtkObject* parent);
// The top-level windows shown changed: the frames follow, and clients hear of it.
void frames_changed();
// The frame of the window, when the application lists it; no new reference.
AtkObject* frame_of(HWND hwnd);

}  // namespace winapi::atspi
