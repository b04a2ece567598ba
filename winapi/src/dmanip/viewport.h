// A DirectManipulation viewport with its primary content: the contacts set on it, and the
// transform their movement makes under its configuration.
#pragma once

#include <map>
#include <vector>

#include "com/object.h"
#include "com/ref.h"
#include "directmanipulation.h"

namespace winapi::dmanip {

class viewport;

class content final : public com::object<IDirectManipulationContent, IID_IDirectManipulationContent> {
 public:
  HRESULT STDMETHODCALLTYPE GetContentTransform(float* matrix, DWORD count) override;
  HRESULT STDMETHODCALLTYPE SyncContentTransform(const float* matrix, DWORD count) override;
  // m11, m12, m21, m22, dx, dy.
  float transform[6] = {1, 0, 0, 1, 0, 0};
};

class viewport final : public com::object<IDirectManipulationViewport2, IID_IDirectManipulationViewport,
                                          IID_IDirectManipulationViewport2> {
 public:
  explicit viewport(HWND window) : window_(window), content_(com::ref<content>::adopt(new content())) {}

  HRESULT STDMETHODCALLTYPE Enable() override;
  HRESULT STDMETHODCALLTYPE Disable() override;
  HRESULT STDMETHODCALLTYPE SetContact(UINT32 pointer_id) override;
  HRESULT STDMETHODCALLTYPE ReleaseContact(UINT32 pointer_id) override;
  HRESULT STDMETHODCALLTYPE ReleaseAllContacts() override;
  HRESULT STDMETHODCALLTYPE GetStatus(DIRECTMANIPULATION_STATUS* status) override;
  HRESULT STDMETHODCALLTYPE GetPrimaryContent(REFIID interface_id, void** object) override;
  HRESULT STDMETHODCALLTYPE SetViewportOptions(DIRECTMANIPULATION_VIEWPORT_OPTIONS options) override;
  HRESULT STDMETHODCALLTYPE ActivateConfiguration(DIRECTMANIPULATION_CONFIGURATION configuration) override;
  HRESULT STDMETHODCALLTYPE AddEventHandler(HWND window, IDirectManipulationViewportEventHandler* handler,
                                            DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE RemoveEventHandler(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Abandon() override;

  HWND window() const { return window_; }
  // A pointer message of the viewport's window; true when one of its contacts moved or ended.
  bool take_pointer(const MSG& m);

 private:
  void set_status(DIRECTMANIPULATION_STATUS status);
  void interaction(DIRECTMANIPULATION_INTERACTION_TYPE what);
  void moved();
  // The contacts' movement since they were set, as the configuration lets it act.
  void apply_movement();
  void end_if_idle();

  struct contact {
    POINT start{}, at{};
  };
  struct handler {
    com::ref<IDirectManipulationViewportEventHandler> events;
    com::ref<IDirectManipulationInteractionEventHandler> interactions;
  };

  HWND window_;
  com::ref<content> content_;
  DIRECTMANIPULATION_STATUS status_ = DIRECTMANIPULATION_BUILDING;
  DWORD configuration_ = DIRECTMANIPULATION_CONFIGURATION_INTERACTION;
  DWORD options_ = 0;
  std::map<UINT32, contact> contacts_;
  std::map<DWORD, handler> handlers_;
  DWORD next_cookie_ = 1;
  // The transform when the contacts of this interaction were set.
  float base_[6] = {1, 0, 0, 1, 0, 0};
};

// The manager's viewports of a window, for ProcessInput; the manager holds them.
std::vector<com::ref<viewport>> viewports_of(HWND window);
void add_viewport(const com::ref<viewport>& v);

}  // namespace winapi::dmanip
