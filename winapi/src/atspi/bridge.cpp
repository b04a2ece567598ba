// Starting the bridge and telling it what happened: the bridge thread registers the ATK
// object type, makes ATK's root the application object, starts ATK's bridge to the bus and
// runs GLib's main loop; focus events of NotifyWinEvent reach it as idle calls on that loop.
#include "atspi/bridge.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "atspi/accessible_nodes.h"
#include "oleacc/win_events.h"
#include "winerror.h"

namespace winapi::atspi {

namespace {

std::atomic<bool> allowed{true};
std::atomic<bool> running{false};

bool bus_named() {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off && std::strcmp(off, "1") == 0) return false;
  for (const char* name : {"AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

AtkObject* bridge_root() { return application_object(); }
const gchar* bridge_toolkit_name() { return "velko"; }
const gchar* bridge_toolkit_version() { return "1"; }

// Kept by the bridge thread: the object that has the focus now.
AtkObject* focused = nullptr;

struct focus_change {
  HWND hwnd;
  LONG child;
};

gboolean announce_focus(gpointer data) {
  auto* change = static_cast<focus_change*>(data);
  AtkObject* frame = frame_of(change->hwnd);
  AtkObject* document = frame && atk_object_get_n_accessible_children(frame) > 0 ? atk_object_ref_accessible_child(frame, 0) : nullptr;
  IAccessible* root = nullptr;
  AccessibleObjectFromWindow(change->hwnd, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&root));
  IDispatch* child = nullptr;
  VARIANT id;
  id.vt = VT_I4;
  id.lVal = change->child;
  IAccessible* object = nullptr;
  if (root && root->get_accChild(id, &child) == S_OK && child) {
    child->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
    child->Release();
  }
  if (root) root->Release();
  if (object) {
    if (focused) {
      atk_object_notify_state_change(focused, ATK_STATE_FOCUSED, FALSE);
      g_object_unref(focused);
    }
    focused = make_accessible_object(object, document ? document : frame);
    atk_object_notify_state_change(focused, ATK_STATE_FOCUSED, TRUE);
  }
  if (document) g_object_unref(document);
  delete change;
  return FALSE;
}

void serve() {
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(atk_util_get_type()));
  util->get_root = bridge_root;
  util->get_toolkit_name = bridge_toolkit_name;
  util->get_toolkit_version = bridge_toolkit_version;
  node_type();
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return;
  running = true;
  oleacc::listen_to_win_events([](const oleacc::win_event& e) {
    if (e.event == EVENT_OBJECT_FOCUS && e.object_id == OBJID_CLIENT) g_idle_add(announce_focus, new focus_change{e.hwnd, e.child_id});
  });
  g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}

gboolean follow_frames(gpointer) {
  frames_changed();
  return FALSE;
}

}  // namespace

void window_shown() {
  static std::once_flag once;
  if (running) {
    g_idle_add(follow_frames, nullptr);
    return;
  }
  if (!allowed || !bus_named()) return;
  std::call_once(once, [] {
    if (!atk_loaded()) return;
    // The loop runs until the process ends.
    std::thread(serve).detach();
  });
}

void allow_bridge(bool on) { allowed = on; }

bool bridge_running() { return running; }

}  // namespace winapi::atspi
