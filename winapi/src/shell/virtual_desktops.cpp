// The immersive shell's service provider with the desktop manager and the notification
// service, over one process-wide record of desktops, windows and receivers.
#include "shell/virtual_desktops.h"

#include <map>
#include <mutex>
#include <vector>

#include "com/object.h"
#include "winerror.h"
#include "winuser.h"

// Serves virtual desktop queries and notifications from one shared desktop_state.
// create_immersive_shell gives out a provider whose QueryService makes a new manager or
// notification service on each call; these hold no data of their own. The functions at the end
// change the same state, so what they do shows through the interfaces already handed out. The
// state's lock is released before a receiver is called or released.
const CLSID CLSID_ImmersiveShell = {0xC2F03A33, 0x21F5, 0x47FA, {0xB4, 0xBB, 0x15, 0x63, 0x62, 0xA2, 0xF2, 0x39}};
const IID IID_IServiceProvider = {0x6D5140C1, 0x7436, 0x11CE, {0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA}};
const IID IID_IVirtualDesktopManager = {0xA5CD92FF, 0x29BE, 0x454C, {0x8D, 0x04, 0xD8, 0x28, 0x79, 0xFB, 0x3F, 0x1B}};
const GUID SID_VirtualDesktopNotificationService = {0xA501FDEC, 0x4A09, 0x464C, {0xAE, 0x4E, 0x1B, 0x9C, 0x21, 0xB8, 0x49, 0x18}};
const IID IID_IVirtualDesktopNotificationService = {0x0CD45E71, 0xD927, 0x4F15, {0x8A, 0x0B, 0x8F, 0xEF, 0x52, 0x53, 0x37, 0xBF}};
const IID IID_IVirtualDesktopNotification = {0xC179334C, 0x4295, 0x40D3, {0xBE, 0xA1, 0xC6, 0x54, 0xD9, 0x65, 0x60, 0x5A}};

namespace winapi::shell {
namespace {

// The desktop count only grows, and current stays below it. A window without an entry belongs to
// desktop 0, and each entry in receivers owns one reference.
struct desktop_state {
  std::mutex lock;
  int desktops = 1;
  int current = 0;
  bool removed = false;
  std::map<HWND, int> window_desktops;
  std::map<DWORD, IVirtualDesktopNotification*> receivers;
  DWORD next_cookie = 1;
};

// Built on first use, which C++ makes safe between threads.
desktop_state& state() {
  static desktop_state s;
  return s;
}

// The caller holds the state's lock. Looking up with find avoids adding an entry for each window
// asked about.
int desktop_of(desktop_state& s, HWND hwnd) {
  auto it = s.window_desktops.find(hwnd);
  return it == s.window_desktops.end() ? 0 : it->second;
}

class desktop_manager final : public com::object<IVirtualDesktopManager, IID_IVirtualDesktopManager> {
public:
  HRESULT STDMETHODCALLTYPE IsWindowOnCurrentVirtualDesktop(HWND hwnd, BOOL* on_current) override {
    if (!on_current) return E_POINTER;
    if (!IsWindow(hwnd)) return E_INVALIDARG;
    desktop_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    *on_current = desktop_of(s, hwnd) == s.current;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetWindowDesktopId(HWND hwnd, GUID* desktop_id) override {
    if (!desktop_id) return E_POINTER;
    if (!IsWindow(hwnd)) return E_INVALIDARG;
    desktop_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    *desktop_id = virtual_desktop_id(desktop_of(s, hwnd));
    return S_OK;
  }
  // The identifier is matched against those of the desktops that exist; with two desktops, the
  // identifier of index 2 gives E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE MoveWindowToDesktop(HWND hwnd, REFGUID desktop_id) override {
    desktop_state& s = state();
    for (int i = 0; i < s.desktops; ++i)
      if (IsEqualGUID(desktop_id, virtual_desktop_id(i))) {
        move_window_to_virtual_desktop(hwnd, i);
        return S_OK;
      }
    return E_INVALIDARG;
  }
};

class notification_service final
    : public com::object<IVirtualDesktopNotificationService, IID_IVirtualDesktopNotificationService> {
public:
  HRESULT STDMETHODCALLTYPE Register(IVirtualDesktopNotification* receiver, DWORD* cookie) override {
    if (!receiver || !cookie) return E_POINTER;
    desktop_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // This reference belongs to the record and is given back by Unregister.
    receiver->AddRef();
    *cookie = s.next_cookie++;
    s.receivers[*cookie] = receiver;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Unregister(DWORD cookie) override {
    IVirtualDesktopNotification* receiver = nullptr;
    {
      desktop_state& s = state();
      std::lock_guard<std::mutex> guard(s.lock);
      auto it = s.receivers.find(cookie);
      if (it == s.receivers.end()) return E_INVALIDARG;
      receiver = it->second;
      s.receivers.erase(it);
    }
    // Released after unlocking, because a last release can run the receiver's own code; if that
    // called back into this service, the non-recursive mutex would deadlock.
    receiver->Release();
    return S_OK;
  }
};

class immersive_shell final : public com::object<IServiceProvider, IID_IServiceProvider> {
public:
  // As the services share one state, a cookie from one notification service can be unregistered
  // through another.
  HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID interface_id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    IUnknown* made = nullptr;
    if (IsEqualGUID(service, IID_IVirtualDesktopManager))
      made = new desktop_manager();
    else if (IsEqualGUID(service, SID_VirtualDesktopNotificationService))
      made = new notification_service();
    else
      return E_NOINTERFACE;
    HRESULT result = made->QueryInterface(interface_id, object);
    // Drops the reference from creation, leaving the caller's reference if the query succeeded.
    made->Release();
    return result;
  }
};

}  // namespace

HRESULT create_immersive_shell(IUnknown** object) {
  desktop_state& s = state();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    // On this path the output pointer is left unwritten.
    if (s.removed) return REGDB_E_CLASSNOTREG;
  }
  *object = new immersive_shell();
  return S_OK;
}

GUID virtual_desktop_id(int index) {
  // Only the first field varies, so index 2 gives 0x5D4E5C02 there. MoveWindowToDesktop relies on
  // the identifiers being distinct and repeatable.
  return {0x5D4E5C00u + DWORD(index), 0x7E3A, 0x4B1C, {0x9A, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
}

void switch_virtual_desktop(int index) {
  std::vector<IVirtualDesktopNotification*> told;
  {
    desktop_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (index < 0) return;
    // Switching to index 3 with one desktop makes the count 4, so the desktops between exist as
    // well.
    s.desktops = std::max(s.desktops, index + 1);
    // Switching to the desktop already current tells nobody.
    if (s.current == index) return;
    s.current = index;
    for (auto& [cookie, receiver] : s.receivers) {
      // Keeps the receiver alive until its call below, even if another thread unregisters it once
      // the lock is released.
      receiver->AddRef();
      told.push_back(receiver);
    }
  }
  for (IVirtualDesktopNotification* receiver : told) {
    // Runs without the lock, so a receiver may unregister itself from within the call. Both
    // desktop arguments are null, so it learns only that a change took place.
    receiver->CurrentVirtualDesktopChanged(nullptr, nullptr);
    receiver->Release();
  }
}

void move_window_to_virtual_desktop(HWND hwnd, int index) {
  desktop_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (index < 0) return;
  s.desktops = std::max(s.desktops, index + 1);
  // A later move replaces the earlier one. The current desktop stays as it is and no receiver is
  // told.
  s.window_desktops[hwnd] = index;
}

void remove_virtual_desktop_service(bool removed) {
  desktop_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  // Affects only create_immersive_shell; providers already handed out keep working.
  s.removed = removed;
}

int virtual_desktop_receiver_count() {
  desktop_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return int(s.receivers.size());
}

}  // namespace winapi::shell
