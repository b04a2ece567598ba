// Targets and visuals: a target shows its root visual's surface in its window when the device
// commits; the window stays marked as composed for the target's layer while the target lives.
#include "dcomp/composition.h"
#include "display/backing_image.h"
#include "user/window_object.h"

namespace winapi::dcomp {

HRESULT visual_object::SetContent(IUnknown* content) {
  com::ref<surface_object> surface;
  if (content) {
    com::ref<IDCompositionSurface> face;
    if (FAILED(content->QueryInterface(IID_IDCompositionSurface, reinterpret_cast<void**>(face.out()))))
      return E_INVALIDARG;
    auto* own = dynamic_cast<surface_object*>(face.get());
    if (!own || own->device() != device()) return E_INVALIDARG;
    surface = com::ref<surface_object>(own);
  }
  content_ = surface;
  return S_OK;
}

target_object::~target_object() {
  device_->forget(this);
  user::window_guard guard(user::window_lock());
  if (user::window* w = user::find_window(hwnd_)) w->dwm.composition_targets &= ~layer_;
}

HRESULT target_object::SetRoot(IDCompositionVisual* visual) {
  auto* own = visual ? dynamic_cast<visual_object*>(visual) : nullptr;
  if (visual && (!own || own->device() != device_.get())) return E_INVALIDARG;
  std::lock_guard guard(lock_);
  root_ = com::ref<visual_object>(own);
  return S_OK;
}

void target_object::commit() {
  std::lock_guard guard(lock_);
  surface_object* s = root_ ? root_->content() : nullptr;
  if (s) s->show_in(hwnd_);
}

}  // namespace winapi::dcomp
