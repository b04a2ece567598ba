// Virtual desktops over the shell's services: the desktop manager and the notification service
// are made on the first question and tried again while missing; a switch of the current
// desktop reaches every view of the process, each held while it is told, outside the
// registry's lock.
#include "platform/windows/virtual_desktops.h"

#include <ole.h>

#include "html/view/view.h"
#include "html/view/view_registry.h"
#include "platform/windows/application.h"
#include "platform/windows/backend_choice.h"

namespace mswin {

namespace {

// Tells whether a window is on the current virtual desktop and which desktop it is on, and passes
// desktop switches on to the views. Both questions, and the start of notifications, go through
// ensure_desktop_services, which fills the application's service members under its lock. The
// receiver registered there is what the shell calls on a switch. This constant is the answer when
// the services or the query fail.
constexpr int desktop_unknown = 255;

}  // namespace

HRESULT virtual_desktop_notification_receiver::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(id, IID_IVirtualDesktopNotification) || IsEqualIID(id, IID_IUnknown)) {
    *out = static_cast<IVirtualDesktopNotification*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT virtual_desktop_notification_receiver::CurrentVirtualDesktopChanged(IUnknown*, IUnknown*) {
  for (const tool::handle<html::view>& v : html::registered_views()) v->on_space_change();
  return S_OK;
}

bool application::ensure_desktop_services() {
  tool::auto_lock guard(application_lock());
  // Only the manager decides whether the work is done; a missing notification service alone does
  // not cause another try.
  if (desktop_manager_) return true;
  com::asset<IServiceProvider> shell;
  if (FAILED(CoCreateInstance(CLSID_ImmersiveShell, nullptr, CLSCTX_LOCAL_SERVER, IID_IServiceProvider,
                              shell.target_void())))
    return false;
  shell->QueryService(IID_IVirtualDesktopManager, IID_IVirtualDesktopManager, desktop_manager_.target_void());
  // An earlier try may have registered a receiver without getting the manager. That registration
  // ends here, before the service pointer and the cookie are overwritten, or it could no longer be
  // undone.
  release_desktop_notifications();
  if (SUCCEEDED(shell->QueryService(SID_VirtualDesktopNotificationService, IID_IVirtualDesktopNotificationService,
                                    desktop_notifications_.target_void()))) {
    tool::handle<virtual_desktop_notification_receiver> receiver(new virtual_desktop_notification_receiver());
    desktop_notifications_->Register(receiver.ptr(), &desktop_cookie_);
  }
  return bool(desktop_manager_);
}

void application::release_desktop_notifications() {
  // A zero cookie means nothing is registered, so a repeated call does nothing.
  if (desktop_notifications_ && desktop_cookie_) desktop_notifications_->Unregister(desktop_cookie_);
  desktop_cookie_ = 0;
  desktop_notifications_.release();
}

int application::get_virtual_desktop(HWND hwnd) {
  if (!ensure_desktop_services()) return desktop_unknown;
  BOOL on = FALSE;
  if (FAILED(desktop_manager_->IsWindowOnCurrentVirtualDesktop(hwnd, &on))) return desktop_unknown;
  return on ? 1 : 0;
}

tool::value application::get_virtual_desktop_id(HWND hwnd) {
  GUID id{};
  if (!ensure_desktop_services() || FAILED(desktop_manager_->GetWindowDesktopId(hwnd, &id))) return {};
  LPWSTR text = nullptr;
  // COM allocates this text, so it has to go back through CoTaskMemFree.
  if (FAILED(StringFromCLSID(id, &text))) return {};
  tool::value out = tool::value::make_string(tool::wchars(text));
  CoTaskMemFree(text);
  return out;
}

void window::start_space_notifications() {
  if (application* app = application::instance()) app->ensure_desktop_services();
}

int32_t window::is_on_current_virtual_desktop() {
  application* app = application::instance();
  return app ? app->get_virtual_desktop(hwnd) : desktop_unknown;
}

}  // namespace mswin
