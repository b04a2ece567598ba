// Touch and touchpad gestures through DirectManipulation: each window has a pan viewport and a
// zoom viewport whose handlers turn content updates into the view's gesture steps, and a
// pointer filter that feeds the manager and starts gestures. DirectManipulation only
// recognises: the viewports' transforms go back to the identity after every manipulation, and
// the elements do the scrolling and zooming.
#pragma once

#include <directmanipulation.h>

#include <vector>

#include "gool/geom.h"
#include "tool/os/com_asset.h"
#include "tool/resource.h"
#include "tool/weak.h"

namespace html {
class view;
}

namespace mswin {

class window;

// Viewport modes: what the viewport recognises.
enum dm_mode : int { dm_pan = 3, dm_zoom = 5 };

// The window's gesture source.
struct dm_state {
  // The POINTER_INPUT_TYPE of the latest pointer seen, the device kind of every step.
  DWORD pointer_type = 1;
  // The pointers handed to the viewports.
  std::vector<uint32_t> contacts;
  com::asset<IDirectManipulationViewport> pan_viewport, zoom_viewport;
  // The process's manager, held from attachment: null when DirectManipulation is off.
  com::asset<IDirectManipulationManager> manager;
};

// The viewport's handler: one per viewport, holding its window weakly. Its COM count is the
// resource's count.
class dm_event_handler final : public tool::resource,
                               public IDirectManipulationViewportEventHandler,
                               public IDirectManipulationInteractionEventHandler {
public:
  dm_event_handler(window* w, dm_mode mode) : window_(w), mode_(mode) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(add_ref()); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(release()); }
  HRESULT STDMETHODCALLTYPE OnViewportStatusChanged(IDirectManipulationViewport* viewport, DIRECTMANIPULATION_STATUS current,
                                                    DIRECTMANIPULATION_STATUS previous) override;
  HRESULT STDMETHODCALLTYPE OnViewportUpdated(IDirectManipulationViewport*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnContentUpdated(IDirectManipulationViewport* viewport, IDirectManipulationContent* content) override;
  HRESULT STDMETHODCALLTYPE OnInteraction(IDirectManipulationViewport2* viewport,
                                          DIRECTMANIPULATION_INTERACTION_TYPE interaction) override;

private:
  // One step to the window's view with the state's pointer type.
  void send_step(int code, gool::pointf movement = {}, float zoom = 0, float rotation = 0);

  tool::weak_handle<window> window_;
  dm_mode mode_;
  gool::pointf last_translation_{};
  float last_scale_ = 1.0f;
};

// A viewport of the window for the mode from the window's manager, with its handler,
// configured and enabled; null for another mode or when DirectManipulation refuses.
com::asset<IDirectManipulationViewport> create_dm_viewport(window& w, int mode);

// The window's pointer message, given to the manager first; a touch down is a press, the
// first contact of a touch or touchpad starts a gesture and goes to the viewports that the
// start's accepting elements want. `point` comes back as the pointer in client coordinates.
// Always false: the message goes on through the dispatcher.
bool filter_pointer_message(dm_state& state, window& w, UINT message, WPARAM wparam, LPARAM lparam, gool::point& point);

}  // namespace mswin
