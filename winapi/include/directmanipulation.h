// DirectManipulation, kept in-process: a manager per process, viewports per window that take
// pointer contacts and turn their movement into a content transform (a pan from one contact, a
// pinch from two), telling their event handlers as they go. Pointer messages reach it through
// the manager's ProcessInput.
#pragma once

#include "unknwn.h"
#include "winuser.h"

typedef enum DIRECTMANIPULATION_STATUS {
  DIRECTMANIPULATION_BUILDING = 0,
  DIRECTMANIPULATION_ENABLED = 1,
  DIRECTMANIPULATION_DISABLED = 2,
  DIRECTMANIPULATION_RUNNING = 3,
  DIRECTMANIPULATION_INERTIA = 4,
  DIRECTMANIPULATION_READY = 5,
  DIRECTMANIPULATION_SUSPENDED = 6,
} DIRECTMANIPULATION_STATUS;

typedef enum DIRECTMANIPULATION_CONFIGURATION {
  DIRECTMANIPULATION_CONFIGURATION_NONE = 0x0,
  DIRECTMANIPULATION_CONFIGURATION_INTERACTION = 0x1,
  DIRECTMANIPULATION_CONFIGURATION_TRANSLATION_X = 0x2,
  DIRECTMANIPULATION_CONFIGURATION_TRANSLATION_Y = 0x4,
  DIRECTMANIPULATION_CONFIGURATION_SCALING = 0x10,
  DIRECTMANIPULATION_CONFIGURATION_TRANSLATION_INERTIA = 0x20,
  DIRECTMANIPULATION_CONFIGURATION_SCALING_INERTIA = 0x80,
  DIRECTMANIPULATION_CONFIGURATION_RAILS_X = 0x100,
  DIRECTMANIPULATION_CONFIGURATION_RAILS_Y = 0x200,
} DIRECTMANIPULATION_CONFIGURATION;

typedef enum DIRECTMANIPULATION_VIEWPORT_OPTIONS {
  DIRECTMANIPULATION_VIEWPORT_OPTIONS_DEFAULT = 0x0,
  DIRECTMANIPULATION_VIEWPORT_OPTIONS_AUTODISABLE = 0x1,
  DIRECTMANIPULATION_VIEWPORT_OPTIONS_MANUALUPDATE = 0x2,
  DIRECTMANIPULATION_VIEWPORT_OPTIONS_INPUT = 0x4,
  DIRECTMANIPULATION_VIEWPORT_OPTIONS_EXPLICITHITTEST = 0x8,
  DIRECTMANIPULATION_VIEWPORT_OPTIONS_DISABLEPIXELSNAPPING = 0x10,
} DIRECTMANIPULATION_VIEWPORT_OPTIONS;

typedef enum DIRECTMANIPULATION_INTERACTION_TYPE {
  DIRECTMANIPULATION_INTERACTION_BEGIN = 0,
  DIRECTMANIPULATION_INTERACTION_TYPE_MANIPULATION = 1,
  DIRECTMANIPULATION_INTERACTION_END = 100,
} DIRECTMANIPULATION_INTERACTION_TYPE;

struct IDirectManipulationViewport;
struct IDirectManipulationViewport2;

// The transform is six floats: m11, m12, m21, m22, dx, dy.
struct IDirectManipulationContent : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetContentTransform(float* matrix, DWORD count) = 0;
  virtual HRESULT STDMETHODCALLTYPE SyncContentTransform(const float* matrix, DWORD count) = 0;
};

struct IDirectManipulationViewportEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnViewportStatusChanged(IDirectManipulationViewport* viewport,
                                                            DIRECTMANIPULATION_STATUS current,
                                                            DIRECTMANIPULATION_STATUS previous) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnViewportUpdated(IDirectManipulationViewport* viewport) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnContentUpdated(IDirectManipulationViewport* viewport,
                                                     IDirectManipulationContent* content) = 0;
};

// Asked of a viewport event handler when it is added; it then hears the interactions too.
struct IDirectManipulationInteractionEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnInteraction(IDirectManipulationViewport2* viewport,
                                                  DIRECTMANIPULATION_INTERACTION_TYPE interaction) = 0;
};

struct IDirectManipulationViewport : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Enable() = 0;
  virtual HRESULT STDMETHODCALLTYPE Disable() = 0;
  // The contact's movement drives the viewport from now on, until it goes up.
  virtual HRESULT STDMETHODCALLTYPE SetContact(UINT32 pointer_id) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReleaseContact(UINT32 pointer_id) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReleaseAllContacts() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStatus(DIRECTMANIPULATION_STATUS* status) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPrimaryContent(REFIID interface_id, void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetViewportOptions(DIRECTMANIPULATION_VIEWPORT_OPTIONS options) = 0;
  virtual HRESULT STDMETHODCALLTYPE ActivateConfiguration(DIRECTMANIPULATION_CONFIGURATION configuration) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddEventHandler(HWND window, IDirectManipulationViewportEventHandler* handler,
                                                    DWORD* cookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveEventHandler(DWORD cookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
  virtual HRESULT STDMETHODCALLTYPE Abandon() = 0;
};

struct IDirectManipulationViewport2 : IDirectManipulationViewport {};

struct IDirectManipulationManager : IUnknown {
  // Pointer messages of an activated window reach its viewports through ProcessInput.
  virtual HRESULT STDMETHODCALLTYPE Activate(HWND window) = 0;
  virtual HRESULT STDMETHODCALLTYPE Deactivate(HWND window) = 0;
  // handled: whether a viewport took the message (the window still gets it).
  virtual HRESULT STDMETHODCALLTYPE ProcessInput(const MSG* message, BOOL* handled) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateViewport(void* frame_info, HWND window, REFIID interface_id, void** object) = 0;
};

extern const CLSID CLSID_DirectManipulationManager;
extern const IID IID_IDirectManipulationManager;
extern const IID IID_IDirectManipulationViewport;
extern const IID IID_IDirectManipulationViewport2;
extern const IID IID_IDirectManipulationContent;
extern const IID IID_IDirectManipulationViewportEventHandler;
extern const IID IID_IDirectManipulationInteractionEventHandler;
