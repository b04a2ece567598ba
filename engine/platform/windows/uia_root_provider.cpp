// The root provider: the window itself. Its one child is the root element's provider; its
// property reads take no lock, its searches the view's.
#include "html/dom/selector_query.h"
#include "html/view/view.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/accessible_call.h"
#include "platform/windows/uia_providers.h"
#include "platform/windows/uia_values.h"

namespace html {

// Answers UI Automation from two members: the window handle gives the title, the rectangle and the
// host provider, and the root element gives the name, the live setting and the searches. A client
// goes down through Navigate or straight to an element by point or by focus, and the element
// provider made for it gets this object as its root. The two searches move to the view's thread
// when called from another one and then take the view's lock; the other methods answer on the
// calling thread.
HRESULT accessible_root_provider::QueryInterface(REFIID id, void** out) {
  IUnknown* face = nullptr;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IRawElementProviderSimple))
    face = static_cast<IRawElementProviderSimple*>(this);
  else if (IsEqualIID(id, IID_IRawElementProviderFragment))
    face = static_cast<IRawElementProviderFragment*>(this);
  else if (IsEqualIID(id, IID_IRawElementProviderFragmentRoot))
    face = static_cast<IRawElementProviderFragmentRoot*>(this);
  return hand_out(face, out);
}

HRESULT accessible_root_provider::get_ProviderOptions(ProviderOptions* options) {
  if (!options) return E_POINTER;
  *options = ProviderOptions(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
  return S_OK;
}

HRESULT accessible_root_provider::GetPatternProvider(PATTERNID, IUnknown** provider) {
  if (!provider) return E_POINTER;
  *provider = nullptr;
  return S_OK;
}

HRESULT accessible_root_provider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (!value) return E_POINTER;
  // The value starts as VT_EMPTY, so a property without a case below, an empty name or an untitled
  // window comes back empty with S_OK, the way a provider says it has no value of its own.
  VariantInit(value);
  view* v = root_->get_document_view();
  switch (property) {
    case UIA_ControlTypePropertyId: uia_value_int(value, UIA_PaneControlTypeId); break;
    case UIA_NamePropertyId: {
      tool::ustring name;
      if (root_->get_accessible_name(v, name) && !name.is_empty()) uia_value_text(value, name);
      break;
    }
    case UIA_HasKeyboardFocusPropertyId:
    case UIA_IsControlElementPropertyId: uia_value_bool(value, true); break;
    case UIA_AutomationIdPropertyId: {
      WCHAR title[256] = {};
      int n = GetWindowTextW(hwnd_, title, 256);
      // The count leaves out the terminating zero, so a title longer than 255 characters is cut to
      // 255.
      if (n > 0) uia_value_text(value, tool::ustring(title, size_t(n)));
      break;
    }
    case UIA_LiveSettingPropertyId: uia_value_int(value, root_->get_aria_live()); break;
    default: break;
  }
  return S_OK;
}

HRESULT accessible_root_provider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (!host) return E_POINTER;
  *host = nullptr;
  auto& from_hwnd = mswin::system_functions::uia_host_provider_from_hwnd();
  // When the system function cannot be bound, the call fails with the host already set to null.
  if (!from_hwnd.bind()) return E_FAIL;
  return from_hwnd(hwnd_, host);
}

HRESULT accessible_root_provider::Navigate(NavigateDirection direction, IRawElementProviderFragment** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // With a single child, first and last are the same element. The other directions leave null with
  // S_OK, which means there is no neighbour that way.
  if (direction == NavigateDirection_FirstChild || direction == NavigateDirection_LastChild)
    *out = new accessible_trovex_provider(root_.ptr(), this);
  return S_OK;
}

HRESULT accessible_root_provider::GetRuntimeId(SAFEARRAY** id) {
  if (!id) return E_POINTER;
  *id = nullptr;
  // A null id with S_OK is right for a fragment root hosted in a window: UI Automation takes the
  // id from the host window.
  return S_OK;
}

HRESULT accessible_root_provider::get_BoundingRectangle(UiaRect* rect) {
  if (!rect) return E_POINTER;
  *rect = {};
  RECT r{};
  // The Win32 error becomes an HRESULT: error 1400 (0x578) gives 0x80070578. On success the
  // corners turn into origin and size, so a window from (100, 50) to (900, 650) is reported as
  // 100, 50, 800, 600.
  if (!GetWindowRect(hwnd_, &r)) return HRESULT(0x80070000u | (GetLastError() & 0xFFFF));
  *rect = {double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
  return S_OK;
}

HRESULT accessible_root_provider::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (!roots) return E_POINTER;
  *roots = nullptr;
  return S_OK;
}

HRESULT accessible_root_provider::SetFocus() { return S_OK; }

HRESULT accessible_root_provider::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (!root) return E_POINTER;
  *root = nullptr;
  // A client may hold this provider longer than the window lives, so the handle is tested before
  // the root is handed out.
  if (!IsWindow(hwnd_)) return UIA_E_ELEMENTNOTAVAILABLE;
  return hand_out(static_cast<IRawElementProviderFragmentRoot*>(this), reinterpret_cast<void**>(root));
}

HRESULT accessible_root_provider::ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  view* v = root_->get_document_view();
  if (!v) return S_FALSE;
  if (off_view_thread(v)) return on_view_thread(v, this, [this, x, y](IRawElementProviderFragment** found) { return ElementProviderFromPoint(x, y, found); }, out);
  tool::auto_lock guard(v->lock);
  if (!root_->is_visible_up_to(v)) return S_FALSE;
  gool::point at = root_->get_screen_position(v);
  // The hit test wants a point relative to the root element: screen point (500, 300) with the root
  // at (120, 80) becomes (380, 220). A hit on the root itself, or none, leaves null with S_OK.
  element* hit = root_->accessible_hit_test(v, {int(x) - at.x, int(y) - at.y});
  if (hit && hit != root_.ptr()) *out = new accessible_trovex_provider(hit, this);
  return S_OK;
}

HRESULT accessible_root_provider::GetFocus(IRawElementProviderFragment** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  view* v = root_->get_document_view();
  if (!v) return S_FALSE;
  if (off_view_thread(v)) return on_view_thread(v, this, [this](IRawElementProviderFragment** found) { return GetFocus(found); }, out);
  tool::auto_lock guard(v->lock);
  element* focus = v->focus_element.ptr();
  if (!focus) return S_FALSE;
  // A match for :current under the focus element, such as the current item of a list, is reported
  // in its place; without one the focus element itself is.
  element* current = select_first(v, focus, u":current", false, false);
  *out = new accessible_trovex_provider(current ? current : focus, this);
  return S_OK;
}

}  // namespace html
