// The window's DirectManipulation viewports, their handlers and the pointer filter. A pan
// viewport reports translations, which become pan steps in 1/96-inch units; a zoom viewport
// reports scales, measured on the transformed unit diagonal, which become pinch steps relative
// to the last one. When a manipulation stops running, the pan viewport's end is a swipe (the
// view measures its speed) and both go back to the identity, so the next one starts from 0.
#include "platform/windows/direct_manipulation.h"

#include <algorithm>
#include <cmath>

#include "html/view/event_gesture.h"
#include "platform/windows/application.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

// Turns pointer messages into gesture steps for the window's view. filter_pointer_message passes
// pointer messages to the manager; a first contact sends a start step, and the pointer then goes
// to the viewports whose gestures were accepted. From there the manager calls dm_event_handler,
// which turns content transforms into pan and pinch steps and sends the swipe and the end.
// dm_state links the two halves: the filter writes the pointer type that the handler sends with
// its steps.
constexpr DWORD dm_pan_configuration = 0x307;   // interaction, translation x and y, rails x and y
constexpr DWORD dm_zoom_configuration = 0x11;   // interaction, scaling
constexpr DWORD dm_viewport_options = 0x14;     // input, no pixel snapping
constexpr uint8_t dm_pan_gestures = 0x3, dm_zoom_gestures = 0xC;
constexpr float dm_half_diagonal = 0.707107f;

void dm_read_pointer_type(dm_state& state, uint32_t pointer) {
  // The generic PT_POINTER stands when the system function cannot be bound.
  state.pointer_type = 1;
  auto& get_type = system_functions::get_pointer_type();
  if (get_type.bind()) get_type(pointer, &state.pointer_type);
}

bool dm_has_contact(const dm_state& state, uint32_t pointer) {
  return std::find(state.contacts.begin(), state.contacts.end(), pointer) != state.contacts.end();
}

// The view's gesture entry (the script view's on_gesture of events hides it).
bool dm_deliver(window& w, const html::gesture_step& step, DWORD pointer_type) {
  return static_cast<html::view&>(w).on_gesture(step, pointer_type);
}

void dm_send(window& w, const dm_state& state, int code) {
  html::gesture_step step;
  step.code = code;
  dm_deliver(w, step, state.pointer_type);
}

// A new first contact: the pointer is where the gesture happens, and it starts.
void dm_start_gesture(dm_state& state, window& w, gool::point at) {
  // Stored before the step goes out, since the step itself carries no position.
  w.last_mouse_pos = at;
  dm_send(w, state, html::event_gesture::gesture_start);
}

// The viewports of the gestures the start's elements accepted take the pointer.
void dm_hand_over(dm_state& state, window& w, uint32_t pointer) {
  // The accepted flags are those left by the latest gesture start, so a second finger joins the
  // same viewports as the first. Flags of 0x5 meet both masks and hand the pointer to pan and zoom
  // together.
  if ((w.gesture_accepted & dm_pan_gestures) && state.pan_viewport) state.pan_viewport->SetContact(pointer);
  if ((w.gesture_accepted & dm_zoom_gestures) && state.zoom_viewport) state.zoom_viewport->SetContact(pointer);
  // Remembered even when neither viewport took it, or its next update would start the gesture
  // again.
  state.contacts.push_back(pointer);
}

}  // namespace

HRESULT STDMETHODCALLTYPE dm_event_handler::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  // The class has two IUnknown bases, and COM identity needs one pointer for IUnknown, so that
  // request is answered through the viewport handler base each time.
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDirectManipulationViewportEventHandler)) {
    *out = static_cast<IDirectManipulationViewportEventHandler*>(this);
  } else if (IsEqualIID(id, IID_IDirectManipulationInteractionEventHandler)) {
    *out = static_cast<IDirectManipulationInteractionEventHandler*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  add_ref();
  return S_OK;
}

void dm_event_handler::send_step(int code, gool::pointf movement, float zoom, float rotation) {
  window* w = window_.ptr();
  if (!w) return;
  // The member handle is weak; this strong one keeps the window alive while the view handles the
  // step.
  tool::handle<window> hold(w);
  html::gesture_step step;
  step.code = code;
  step.movement = {movement.x, movement.y};
  step.zoom = zoom;
  step.rotation = rotation;
  dm_deliver(*w, step, w->dm.pointer_type);
}

HRESULT STDMETHODCALLTYPE dm_event_handler::OnContentUpdated(IDirectManipulationViewport*, IDirectManipulationContent* content) {
  float m[6];
  if (!content || FAILED(content->GetContentTransform(m, 6))) return S_OK;
  if (mode_ == dm_pan) {
    window* w = window_.ptr();
    if (!w) return S_OK;
    // The transform is cumulative, so a step is the difference from the last one: m[4] going from
    // 30 to 42 is 12 pixels, or 6 units at 192 DPI.
    gool::pointf moved = w->get_resolution_provider().pixels_to_dips_f({m[4] - last_translation_.x, m[5] - last_translation_.y});
    last_translation_ = {m[4], m[5]};
    send_step(html::event_gesture::gesture_pan, moved);
    return S_OK;
  }
  // The vector (0.707, 0.707) has length 1, so its transformed length is the scale: a uniform 1.5
  // gives 1.5, and a pure rotation leaves 1.
  float scale = std::hypot(dm_half_diagonal * m[0] + dm_half_diagonal * m[2], dm_half_diagonal * m[1] + dm_half_diagonal * m[3]);
  // The step is a difference centred on 1, not a ratio: going from 1.2 to 1.5 sends 1.3. The
  // rotation sent with it is the transform's whole angle in radians, not a change.
  float zoom = scale - last_scale_ + 1.0f;
  last_scale_ = scale;
  send_step(html::event_gesture::gesture_pinch, {}, zoom, std::atan2(m[1], m[0]));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE dm_event_handler::OnViewportStatusChanged(IDirectManipulationViewport* viewport,
                                                                    DIRECTMANIPULATION_STATUS,
                                                                    DIRECTMANIPULATION_STATUS previous) {
  if (previous != DIRECTMANIPULATION_RUNNING) return S_OK;
  if (mode_ == dm_pan) send_step(html::event_gesture::gesture_swipe);
  // The remembered values must return to the identity together with the content. A scale left at
  // 1.5 would make the next manipulation's first pinch, at scale 1, send 0.5.
  last_scale_ = 1.0f;
  last_translation_ = {};
  com::asset<IDirectManipulationContent> content;
  if (!viewport || FAILED(viewport->GetPrimaryContent(IID_IDirectManipulationContent, content.target_void()))) return S_OK;
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  content->SyncContentTransform(identity, 6);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE dm_event_handler::OnInteraction(IDirectManipulationViewport2*,
                                                          DIRECTMANIPULATION_INTERACTION_TYPE interaction) {
  if (interaction == DIRECTMANIPULATION_INTERACTION_END) send_step(html::event_gesture::gesture_end);
  return S_OK;
}

IDirectManipulationManager* application::make_manipulation_manager() {
  // A failed creation leaves the pointer null, so the next call tries again.
  if (!manipulation_manager_)
    CoCreateInstance(CLSID_DirectManipulationManager, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectManipulationManager,
                     manipulation_manager_.target_void());
  return manipulation_manager_.ptr();
}

com::asset<IDirectManipulationViewport> create_dm_viewport(window& w, int mode) {
  IDirectManipulationManager* manager = w.dm.manager.ptr();
  com::asset<IDirectManipulationViewport> viewport;
  if (!manager || (mode != dm_pan && mode != dm_zoom)) return viewport;
  if (FAILED(manager->CreateViewport(nullptr, w.get_hwnd(), IID_IDirectManipulationViewport, viewport.target_void())))
    return nullptr;
  // The viewport takes its own reference in AddEventHandler, so the handler outlives this local
  // handle.
  tool::handle<dm_event_handler> handler(new dm_event_handler(&w, dm_mode(mode)));
  DWORD cookie = 0;
  DWORD configuration = mode == dm_pan ? dm_pan_configuration : dm_zoom_configuration;
  if (FAILED(viewport->AddEventHandler(w.get_hwnd(), handler.ptr(), &cookie)) ||
      FAILED(viewport->ActivateConfiguration(DIRECTMANIPULATION_CONFIGURATION(configuration))) ||
      FAILED(viewport->SetViewportOptions(DIRECTMANIPULATION_VIEWPORT_OPTIONS(dm_viewport_options))) ||
      FAILED(viewport->Enable())) {
    // The first step that fails ends the chain, and Abandon shuts the half-configured viewport
    // down before its last reference goes.
    viewport->Abandon();
    return nullptr;
  }
  return viewport;
}

bool filter_pointer_message(dm_state& state, window& w, UINT message, WPARAM wparam, LPARAM lparam, gool::point& point) {
  if (message != WM_POINTERDOWN && message != WM_POINTERUPDATE && message != WM_POINTERUP && message != DM_POINTERHITTEST)
    return false;
  IDirectManipulationManager* manager = state.manager.ptr();
  if (!manager) return false;
  // ProcessInput wants a whole MSG, so one is rebuilt from the message's parts; message_time must
  // already be that of this message. The manager's answer in taken is not used.
  MSG m{w.get_hwnd(), message, wparam, lparam, DWORD(w.message_time), {}};
  BOOL taken = FALSE;
  manager->ProcessInput(&m, &taken);
  uint32_t pointer = GET_POINTERID_WPARAM(wparam);
  POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  // Pointer messages carry screen coordinates, while the gesture's position is in client
  // coordinates.
  ScreenToClient(w.get_hwnd(), &at);
  switch (message) {
    case WM_POINTERDOWN:
      dm_read_pointer_type(state, pointer);
      // Only a pointer down writes the caller's point; other messages leave it as it was.
      point = {at.x, at.y};
      dm_send(w, state, html::event_gesture::gesture_press);
      break;
    case WM_POINTERUPDATE:
      // An update without contact is hovering and starts nothing.
      if (!IS_POINTER_INCONTACT_WPARAM(wparam)) break;
      dm_read_pointer_type(state, pointer);
      if ((state.pointer_type != PT_TOUCH && state.pointer_type != PT_TOUCHPAD) || dm_has_contact(state, pointer)) break;
      // Only the first contact starts a gesture. With one finger down, a second finds the list
      // non-empty and is just handed over.
      if (state.contacts.empty()) dm_start_gesture(state, w, {at.x, at.y});
      dm_hand_over(state, w, pointer);
      break;
    case DM_POINTERHITTEST:
      dm_read_pointer_type(state, pointer);
      if (state.pointer_type != PT_TOUCHPAD || dm_has_contact(state, pointer)) break;
      // A touchpad hit test with a new pointer begins afresh: contacts left in the list are
      // dropped and the start is sent without asking whether it is empty.
      state.contacts.clear();
      dm_start_gesture(state, w, {at.x, at.y});
      dm_hand_over(state, w, pointer);
      break;
    // Once its id is gone the pointer counts as new again, and an empty list lets the next contact
    // start a gesture.
    case WM_POINTERUP: std::erase(state.contacts, pointer); break;
    default: break;
  }
  return false;
}

}  // namespace mswin
