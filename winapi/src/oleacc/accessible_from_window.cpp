// AccessibleObjectFromWindow: the window answers WM_GETOBJECT (sent from the caller's thread,
// as a screen reader's is), else the standard object stands in.
#include "oleacc/standard_objects.h"
#include "winerror.h"

// Lets the window supply its own object through WM_GETOBJECT and builds a standard one when the
// answer is not positive. The desktop's client object is made directly, with no message sent.
HRESULT AccessibleObjectFromWindow(HWND hwnd, DWORD object_id, REFIID id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (hwnd == GetDesktopWindow() && LONG(object_id) == OBJID_CLIENT) {
    IAccessible* desktop = winapi::oleacc::make_desktop_object();
    HRESULT found = desktop->QueryInterface(id, object);
    // QueryInterface took its own reference; this drops the one from creation and frees the object
    // if the interface was refused.
    desktop->Release();
    return found;
  }
  if (!IsWindow(hwnd)) return E_INVALIDARG;
  // The cast through LONG keeps the sign: OBJID_CLIENT is -4 and must not arrive as 0xFFFFFFFC in
  // a 64-bit LPARAM.
  LRESULT answer = SendMessageW(hwnd, WM_GETOBJECT, 0, LPARAM(LONG(object_id)));
  if (answer > 0) return ObjectFromLresult(answer, id, 0, object);
  IAccessible* standard = LONG(object_id) == OBJID_CLIENT ? winapi::oleacc::make_client_object(hwnd)
                          : object_id == OBJID_WINDOW     ? winapi::oleacc::make_window_object(hwnd)
                                                          : nullptr;
  if (!standard) return E_INVALIDARG;
  HRESULT found = standard->QueryInterface(id, object);
  standard->Release();
  return found;
}
