// The viewport's contacts and the transform they make. One contact pans: the transform moves
// by the contact's movement on the configured axes. Two contacts pinch: the scale is their
// distance over their distance when set (with scaling configured), and their midpoint pans.
// The first movement starts the interaction (status running, interaction begin); the last
// contact going up ends it (status ready, interaction end). Handlers hear each change at once.
#include "dmanip/viewport.h"

#include <cmath>
#include <cstring>

#include "message/pointer_input.h"
#include "user/touch_mouse.h"

namespace winapi::dmanip {

namespace {

POINT pointer_point(LPARAM l) { return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

}  // namespace

HRESULT STDMETHODCALLTYPE content::GetContentTransform(float* matrix, DWORD count) {
  // Six floats are the least a caller must pass: four that scale and the x and y offsets. Further
  // ones are left untouched.
  if (!matrix || count < 6) return E_INVALIDARG;
  std::memcpy(matrix, transform, sizeof transform);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE content::SyncContentTransform(const float* matrix, DWORD count) {
  if (!matrix || count < 6) return E_INVALIDARG;
  // SetContact copies the transform into base_, so one synced before a contact is set is what the
  // next gesture builds on.
  std::memcpy(transform, matrix, sizeof transform);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::Enable() {
  // A viewport that is ready or running keeps its status; enabling it again tells the handlers
  // nothing.
  if (status_ == DIRECTMANIPULATION_BUILDING || status_ == DIRECTMANIPULATION_DISABLED) set_status(DIRECTMANIPULATION_ENABLED);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::Disable() {
  // Without contacts, take_pointer refuses the messages that follow, and SetContact fails until
  // Enable is called.
  contacts_.clear();
  set_status(DIRECTMANIPULATION_DISABLED);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::SetContact(UINT32 pointer_id) {
  if (status_ == DIRECTMANIPULATION_DISABLED || status_ == DIRECTMANIPULATION_BUILDING) return E_FAIL;
  POINT at{};
  if (!user::pointer_position(pointer_id, at)) return E_INVALIDARG;
  // A contact added while others move starts the measure again from here.
  for (auto& [id, c] : contacts_) c.start = c.at;
  // The transform is base_ plus the movement from each contact's start to its current point, so
  // base_ and the starts must be reset together. If one finger has panned from 0 to 30 when a
  // second lands, base_ becomes 30 and the movement 0, and the content does not jump.
  std::memcpy(base_, content_->transform, sizeof base_);
  contacts_[pointer_id] = contact{at, at};
  user::contact_manipulated(pointer_id);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::ReleaseContact(UINT32 pointer_id) {
  contacts_.erase(pointer_id);
  end_if_idle();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::ReleaseAllContacts() {
  contacts_.clear();
  end_if_idle();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::GetStatus(DIRECTMANIPULATION_STATUS* status) {
  if (!status) return E_POINTER;
  *status = status_;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::GetPrimaryContent(REFIID interface_id, void** object) {
  if (!object) return E_POINTER;
  return content_->QueryInterface(interface_id, object);
}

HRESULT STDMETHODCALLTYPE viewport::SetViewportOptions(DIRECTMANIPULATION_VIEWPORT_OPTIONS options) {
  options_ = options;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::ActivateConfiguration(DIRECTMANIPULATION_CONFIGURATION configuration) {
  // The interaction flag is required; the translation and scaling flags beside it choose what
  // apply_movement changes.
  if (!(configuration & DIRECTMANIPULATION_CONFIGURATION_INTERACTION)) return E_INVALIDARG;
  configuration_ = configuration;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::AddEventHandler(HWND, IDirectManipulationViewportEventHandler* events, DWORD* cookie) {
  if (!events || !cookie) return E_INVALIDARG;
  handler h;
  h.events = com::ref<IDirectManipulationViewportEventHandler>(events);
  // The interaction interface is optional, so the result is not checked: without it the reference
  // stays null and interaction() skips this handler.
  events->QueryInterface(IID_IDirectManipulationInteractionEventHandler, reinterpret_cast<void**>(h.interactions.out()));
  *cookie = next_cookie_++;
  handlers_[*cookie] = h;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::RemoveEventHandler(DWORD cookie) {
  // An unknown cookie, or one already removed, erases nothing and is refused.
  return handlers_.erase(cookie) ? S_OK : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE viewport::Stop() {
  contacts_.clear();
  end_if_idle();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE viewport::Abandon() {
  contacts_.clear();
  handlers_.clear();
  // Set directly rather than through set_status, as the handlers are already dropped and there is
  // nobody left to tell.
  status_ = DIRECTMANIPULATION_DISABLED;
  return S_OK;
}

void viewport::set_status(DIRECTMANIPULATION_STATUS status) {
  if (status == status_) return;
  DIRECTMANIPULATION_STATUS previous = status_;
  // Stored before the calls, so a handler that asks GetStatus gets the new status.
  status_ = status;
  // The handlers may add or remove handlers meanwhile: they are called from a copy.
  std::map<DWORD, handler> now = handlers_;
  for (auto& [cookie, h] : now) h.events->OnViewportStatusChanged(this, status, previous);
}

void viewport::interaction(DIRECTMANIPULATION_INTERACTION_TYPE what) {
  std::map<DWORD, handler> now = handlers_;
  for (auto& [cookie, h] : now)
    if (h.interactions) h.interactions->OnInteraction(this, what);
}

// Works out the transform afresh from base_ each time, so rounding does not build up over many
// updates. Two contacts that start at x 100 and 200 and move to 80 and 240 pan by (-20 + 40) / 2 =
// 10 and scale by 160 / 100 = 1.6.
void viewport::apply_movement() {
  float moved[2] = {0, 0}, scale = 1;
  for (const auto& [id, c] : contacts_) {
    moved[0] += float(c.at.x - c.start.x) / float(contacts_.size());
    moved[1] += float(c.at.y - c.start.y) / float(contacts_.size());
  }
  // With more than two contacts, the first two in contacts_ give the scale, while the pan stays
  // the average of them all.
  if (contacts_.size() >= 2 && (configuration_ & DIRECTMANIPULATION_CONFIGURATION_SCALING)) {
    auto first = contacts_.begin(), second = std::next(first);
    float before = std::hypot(float(first->second.start.x - second->second.start.x), float(first->second.start.y - second->second.start.y));
    float now = std::hypot(float(first->second.at.x - second->second.at.x), float(first->second.at.y - second->second.at.y));
    // Contacts that started on the same point have no distance to divide by; the scale stays 1.
    if (before > 0) scale = now / before;
  }
  float* t = content_->transform;
  t[0] = base_[0] * scale;
  t[1] = base_[1] * scale;
  t[2] = base_[2] * scale;
  t[3] = base_[3] * scale;
  // The offsets are not multiplied by the scale; an axis that is not configured keeps its base
  // value.
  t[4] = base_[4] + ((configuration_ & DIRECTMANIPULATION_CONFIGURATION_TRANSLATION_X) ? moved[0] : 0);
  t[5] = base_[5] + ((configuration_ & DIRECTMANIPULATION_CONFIGURATION_TRANSLATION_Y) ? moved[1] : 0);
}

// Handlers hear the running status and the interaction's begin before the first content update.
// The caller must have stored the contact's new point already, since apply_movement reads it.
void viewport::moved() {
  if (status_ != DIRECTMANIPULATION_RUNNING) {
    set_status(DIRECTMANIPULATION_RUNNING);
    interaction(DIRECTMANIPULATION_INTERACTION_BEGIN);
  }
  apply_movement();
  std::map<DWORD, handler> now = handlers_;
  for (auto& [cookie, h] : now) h.events->OnContentUpdated(this, content_.get());
  for (auto& [cookie, h] : now) h.events->OnViewportUpdated(this);
}

void viewport::end_if_idle() {
  // Contacts that went away without ever moving did not start an interaction, so there is no end
  // to report.
  if (!contacts_.empty() || status_ != DIRECTMANIPULATION_RUNNING) return;
  set_status(DIRECTMANIPULATION_READY);
  interaction(DIRECTMANIPULATION_INTERACTION_END);
}

bool viewport::take_pointer(const MSG& m) {
  auto it = contacts_.find(GET_POINTERID_WPARAM(m.wParam));
  // Only pointers given to SetContact are followed; for others the manager's handled flag stays as
  // it is.
  if (it == contacts_.end()) return false;
  if (m.message == WM_POINTERUP) {
    contacts_.erase(it);
    // The others go on from where they are.
    for (auto& [id, c] : contacts_) c.start = c.at;
    // What has been reached becomes the new base, matching the starts just reset: after a pinch to
    // 1.6, the finger that remains pans on at 1.6.
    std::memcpy(base_, content_->transform, sizeof base_);
    end_if_idle();
    return true;
  }
  if (m.message != WM_POINTERUPDATE) return false;
  POINT at = pointer_point(m.lParam);
  // An update at the same point is taken, but it does not start an interaction, so a finger held
  // still leaves the viewport out of the running status.
  if (at.x == it->second.at.x && at.y == it->second.at.y) return true;
  it->second.at = at;
  // Handlers run in here and may release contacts, so the iterator must not be used afterwards.
  moved();
  return true;
}

}  // namespace winapi::dmanip
