// The shell's virtual-desktop services: the immersive shell's service provider, the desktop
// manager and the notification service with its notification interface. The desktops that
// notifications name are opaque objects here.
#pragma once

#include "unknwn.h"

struct IServiceProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID interface_id, void** object) = 0;
};

struct IVirtualDesktopManager : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE IsWindowOnCurrentVirtualDesktop(HWND hwnd, BOOL* on_current) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetWindowDesktopId(HWND hwnd, GUID* desktop_id) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveWindowToDesktop(HWND hwnd, REFGUID desktop_id) = 0;
};

struct IVirtualDesktopNotification : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE VirtualDesktopCreated(IUnknown* desktop) = 0;
  virtual HRESULT STDMETHODCALLTYPE VirtualDesktopDestroyBegin(IUnknown* destroyed, IUnknown* fallback) = 0;
  virtual HRESULT STDMETHODCALLTYPE VirtualDesktopDestroyFailed(IUnknown* destroyed, IUnknown* fallback) = 0;
  virtual HRESULT STDMETHODCALLTYPE VirtualDesktopDestroyed(IUnknown* destroyed, IUnknown* fallback) = 0;
  virtual HRESULT STDMETHODCALLTYPE ViewVirtualDesktopChanged(IUnknown* view) = 0;
  virtual HRESULT STDMETHODCALLTYPE CurrentVirtualDesktopChanged(IUnknown* old_desktop, IUnknown* new_desktop) = 0;
};

struct IVirtualDesktopNotificationService : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Register(IVirtualDesktopNotification* receiver, DWORD* cookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unregister(DWORD cookie) = 0;
};

extern const CLSID CLSID_ImmersiveShell;
extern const IID IID_IServiceProvider;
// The desktop manager's service and interface share one identifier.
extern const IID IID_IVirtualDesktopManager;
extern const GUID SID_VirtualDesktopNotificationService;
extern const IID IID_IVirtualDesktopNotificationService;
extern const IID IID_IVirtualDesktopNotification;
