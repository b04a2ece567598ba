// The application's receiver of the shell's virtual-desktop notifications: a switch of the
// current desktop tells every registered view (on_space_change).
#pragma once

#include <shobjidl.h>

#include "tool/resource.h"

namespace mswin {

class virtual_desktop_notification_receiver final : public tool::resource, public IVirtualDesktopNotification {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(add_ref()); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(release()); }
  HRESULT STDMETHODCALLTYPE VirtualDesktopCreated(IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE VirtualDesktopDestroyBegin(IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE VirtualDesktopDestroyFailed(IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE VirtualDesktopDestroyed(IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ViewVirtualDesktopChanged(IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CurrentVirtualDesktopChanged(IUnknown*, IUnknown*) override;
};

}  // namespace mswin
