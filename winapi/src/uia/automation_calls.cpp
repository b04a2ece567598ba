// The UI Automation calls of a server: the root provider handed over for WM_GETOBJECT, the
// host provider of a window, and raised events kept for the clients.
#include <atomic>
#include <mutex>

#include "com/object.h"
#include "com/object_cookies.h"
#include "uia/automation_events.h"
#include "winerror.h"

namespace winapi::uia {

namespace {

// Answers a server's UI Automation calls inside the process. A provider returned for the root
// object is kept for the client, and a window handle can be wrapped in a host provider that reads
// its properties live. Raised events are appended with the provider's name to one list, which
// events_lock guards and the client side copies or clears. The listening flag is a separate atomic
// and does not filter what is recorded.
std::atomic<bool> listening{false};
std::mutex events_lock;

// Call with events_lock held, and keep the returned reference no longer than the lock.
std::vector<raised_event>& events() {
  static auto* list = new std::vector<raised_event>;  // events may come until the process ends
  return *list;
}

// The provider UI Automation makes for a window: its title and its kind.
class host_provider : public com::object<IRawElementProviderSimple, IID_IRawElementProviderSimple> {
 public:
  explicit host_provider(HWND hwnd) : hwnd_(hwnd) {}
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    if (!options) return E_POINTER;
    *options = ProviderOptions_ClientSideProvider;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** provider) override {
    if (!provider) return E_POINTER;
    *provider = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
    if (!value) return E_POINTER;
    VariantInit(value);
    // Checked on every read, since a client may hold the provider after the window is destroyed.
    if (!IsWindow(hwnd_)) return UIA_E_ELEMENTNOTAVAILABLE;
    if (property == UIA_NamePropertyId) {
      WCHAR text[256] = {};
      // The size counts the terminator, so a longer title is cut to 255 characters. An untitled
      // window leaves the value empty with S_OK.
      int n = GetWindowTextW(hwnd_, text, 256);
      if (n > 0) {
        value->vt = VT_BSTR;
        value->bstrVal = SysAllocString(text);
      }
    } else if (property == UIA_ControlTypePropertyId) {
      value->vt = VT_I4;
      value->lVal = (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) ? UIA_PaneControlTypeId : UIA_WindowControlTypeId;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    if (!host) return E_POINTER;
    *host = nullptr;
    return S_OK;
  }

 private:
  HWND hwnd_;
};

}  // namespace

// Returns a copy made under the lock, so the caller can go through it while other threads raise
// events.
std::vector<raised_event> raised_events() {
  std::lock_guard<std::mutex> guard(events_lock);
  return events();
}

void clear_raised_events() {
  std::lock_guard<std::mutex> guard(events_lock);
  events().clear();
}

void set_clients_listening(bool on) { listening.store(on); }

}  // namespace winapi::uia

LRESULT UiaReturnRawElementProvider(HWND, WPARAM, LPARAM lparam, IRawElementProviderSimple* provider) {
  // The cast compares the low 32 bits, so a negative object id matches whether or not lparam was
  // sign-extended to 64 bits.
  if (LONG(lparam) != UiaRootObjectId || !provider) return 0;
  return com::keep_for_client(provider);
}

HRESULT UiaHostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple** provider) {
  if (!provider) return E_INVALIDARG;
  *provider = nullptr;
  if (!IsWindow(hwnd)) return E_INVALIDARG;
  *provider = new winapi::uia::host_provider(hwnd);
  return S_OK;
}

HRESULT UiaRaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id) {
  if (!provider) return E_INVALIDARG;
  winapi::uia::raised_event e{id, {}};
  VARIANT name;
  VariantInit(&name);
  // The provider is asked before events_lock is taken: its code may raise another event, which
  // would deadlock on this non-recursive mutex. A failed call or a value that is not a string
  // leaves the name empty, and the event is still recorded.
  if (SUCCEEDED(provider->GetPropertyValue(UIA_NamePropertyId, &name)) && name.vt == VT_BSTR && name.bstrVal)
    e.name.assign(name.bstrVal, SysStringLen(name.bstrVal));
  VariantClear(&name);
  std::lock_guard<std::mutex> guard(winapi::uia::events_lock);
  winapi::uia::events().push_back(std::move(e));
  return S_OK;
}

BOOL UiaClientsAreListening() { return winapi::uia::listening.load() ? TRUE : FALSE; }
