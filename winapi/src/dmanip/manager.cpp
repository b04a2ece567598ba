// The DirectManipulation manager: the process's one, made by CoCreateInstance. It keeps the
// viewports it made and the windows activated, and hands each pointer message of an activated
// window to that window's viewports.
#include <algorithm>
#include <mutex>
#include <set>

#include "dmanip/manager.h"
#include "dmanip/viewport.h"

namespace winapi::dmanip {

namespace {

// The lock guards both members. The list holds a reference to each viewport, so one stays alive
// until its window is gone and viewports_of next runs.
struct manipulation_state {
  std::mutex lock;
  std::vector<com::ref<viewport>> viewports;
  std::set<HWND> active;
};

// Made at the first call and never deleted, so it stays usable while statics are destroyed at
// exit.
manipulation_state& state() {
  static manipulation_state* s = new manipulation_state;
  return *s;
}

class manager final : public com::object<IDirectManipulationManager, IID_IDirectManipulationManager> {
 public:
  HRESULT STDMETHODCALLTYPE Activate(HWND window) override {
    if (!IsWindow(window)) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(state().lock);
    // A set, so activating twice counts once and a single Deactivate undoes it.
    state().active.insert(window);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Deactivate(HWND window) override {
    std::lock_guard<std::mutex> guard(state().lock);
    state().active.erase(window);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ProcessInput(const MSG* m, BOOL* handled) override {
    if (!m || !handled) return E_INVALIDARG;
    *handled = FALSE;
    if (m->message != WM_POINTERUPDATE && m->message != WM_POINTERUP && m->message != WM_POINTERDOWN &&
        m->message != DM_POINTERHITTEST)
      return S_OK;
    {
      // The guard must end with this block: viewports_of takes the same mutex, which is not
      // recursive, and the viewports call event handlers that may come back into the manager.
      std::lock_guard<std::mutex> guard(state().lock);
      if (!state().active.count(m->hwnd)) return S_OK;
    }
    // No stop at the first taker: each viewport of the window sees the message, and one that takes
    // it is enough for handled.
    for (const com::ref<viewport>& v : viewports_of(m->hwnd))
      if (v->take_pointer(*m)) *handled = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateViewport(void*, HWND window, REFIID interface_id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsWindow(window)) return E_INVALIDARG;
    auto made = com::ref<viewport>::adopt(new viewport(window));
    // The list keeps its own reference, so the viewport outlives the local one whatever
    // QueryInterface returns.
    add_viewport(made);
    return made->QueryInterface(interface_id, object);
  }
};

}  // namespace

// The result is a copy with its own references, so callers can walk it without the lock.
std::vector<com::ref<viewport>> viewports_of(HWND window) {
  std::lock_guard<std::mutex> guard(state().lock);
  // Viewports whose window is gone are let go on the way.
  std::erase_if(state().viewports, [](const com::ref<viewport>& v) { return !IsWindow(v->window()); });
  std::vector<com::ref<viewport>> out;
  for (const com::ref<viewport>& v : state().viewports)
    if (v->window() == window) out.push_back(v);
  return out;
}

void add_viewport(const com::ref<viewport>& v) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().viewports.push_back(v);
}

// Managers hold no data of their own; they all work on state().
HRESULT create_manipulation_manager(IUnknown** object) {
  *object = new manager();
  return S_OK;
}

}  // namespace winapi::dmanip
