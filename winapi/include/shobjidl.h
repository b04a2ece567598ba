// The shell's virtual-desktop services: the immersive shell's service provider, the desktop
// manager and the notification service with its notification interface. The desktops that
// notifications name are opaque objects here.
#pragma once

#include "unknwn.h"
#include "windef.h"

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

// A shell item's pictures: its thumbnail or its icon as a 32-bit top-down bitmap with
// premultiplied alpha, of at most the asked size.
typedef int SIIGBF;
#define SIIGBF_RESIZETOFIT 0x00
#define SIIGBF_BIGGERSIZEOK 0x01
#define SIIGBF_MEMORYONLY 0x02
#define SIIGBF_ICONONLY 0x04
#define SIIGBF_THUMBNAILONLY 0x08
#define SIIGBF_INCACHEONLY 0x10

struct IBindCtx;

struct IShellItemImageFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetImage(SIZE size, SIIGBF flags, HBITMAP* bitmap) = 0;
};

extern const IID IID_IShellItemImageFactory;

// The item of an existing file or folder; the layer's items answer IShellItemImageFactory.
HRESULT SHCreateItemFromParsingName(PCWSTR path, IBindCtx* context, REFIID interface_id, void** object);

// A shell item's names; the layer's items are files and folders, named by their paths.
typedef int SIGDN;
#define SIGDN_NORMALDISPLAY 0
#define SIGDN_FILESYSPATH ((SIGDN)0x80058000)

struct IShellItem : IUnknown {
  // The name is allocated with CoTaskMemAlloc.
  virtual HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN kind, LPWSTR* name) = 0;
};

extern const IID IID_IShellItem;

// The item dialog of opening files or picking a folder, with the calls the engine makes.
typedef DWORD FILEOPENDIALOGOPTIONS;
#define FOS_NOCHANGEDIR 0x00000008
#define FOS_PICKFOLDERS 0x00000020
#define FOS_FORCEFILESYSTEM 0x00000040
#define FOS_PATHMUSTEXIST 0x00000800
#define FOS_FILEMUSTEXIST 0x00001000

struct IModalWindow : IUnknown {
  // S_OK when chosen; HRESULT_FROM_WIN32(ERROR_CANCELLED) when the user cancelled.
  virtual HRESULT STDMETHODCALLTYPE Show(HWND owner) = 0;
};

struct IFileDialog : IModalWindow {
  virtual HRESULT STDMETHODCALLTYPE SetOptions(FILEOPENDIALOGOPTIONS options) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOptions(FILEOPENDIALOGOPTIONS* options) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDefaultFolder(IShellItem* folder) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTitle(LPCWSTR title) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResult(IShellItem** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE ClearClientData() = 0;
};

struct IFileOpenDialog : IFileDialog {};

extern const CLSID CLSID_FileOpenDialog;
extern const IID IID_IFileOpenDialog;
