// The desktop window manager's window attributes, its frame extension and the composition
// attribute: kept with the window and answered as the reported build knows them, so the
// engine's branches for Windows 10 and for the builds of Windows 11 can be told apart.
#include <cstring>

#include "dwmapi.h"
#include "kernel/reported_version.h"
#include "user/window_object.h"
#include "winerror.h"
#include "winuser.h"

using namespace winapi::user;

namespace {

// One row per attribute: the Windows 10 build that first knows it, the highest value accepted,
// whether it can be read back, and the member of the window's settings that holds it. Set and get
// both work from the row, so a new attribute needs only a row and a DWORD member.
struct attribute_kind {
  DWORD id;
  DWORD first_build;
  DWORD largest_value;
  bool readable;
  DWORD window::dwm_settings::*field;
};

constexpr attribute_kind attribute_kinds[] = {
    {DWMWA_NCRENDERING_POLICY, 0, DWMNCRP_ENABLED, false, &window::dwm_settings::nc_rendering},
    {DWMWA_USE_IMMERSIVE_DARK_MODE, 18985, 1, true, &window::dwm_settings::dark_mode},
    {DWMWA_WINDOW_CORNER_PREFERENCE, 22000, DWMWCP_ROUNDSMALL, true, &window::dwm_settings::corners},
    {DWMWA_SYSTEMBACKDROP_TYPE, 22621, 4, true, &window::dwm_settings::backdrop},
};

// The attribute as the reported build knows it, or null.
const attribute_kind* known_attribute(DWORD id) {
  winapi::reported_version v = winapi::current_version();
  for (const attribute_kind& k : attribute_kinds)
    if (k.id == id && (v.major > 10 || (v.major == 10 && v.build >= k.first_build))) return &k;
  return nullptr;
}

}  // namespace

HRESULT DwmSetWindowAttribute(HWND hwnd, DWORD attribute, const void* value, DWORD size) {
  const attribute_kind* kind = known_attribute(attribute);
  // The attribute and its size are checked before the window, so an unknown attribute answers
  // E_INVALIDARG even for a bad handle.
  if (!kind || !value || size != sizeof(DWORD)) return E_INVALIDARG;
  DWORD v;
  std::memcpy(&v, value, sizeof v);
  // The comparison is unsigned, so a negative value is refused as too large; dark mode takes 0 or
  // 1 and nothing else.
  if (v > kind->largest_value) return E_INVALIDARG;
  // Held until the return, so the lookup and the write through the found pointer happen under one
  // lock.
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return E_HANDLE;
  w->dwm.*kind->field = v;
  return S_OK;
}

HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size) {
  const attribute_kind* kind = known_attribute(attribute);
  // The rendering policy can be set but not read: its row is not readable, so asking for it fails
  // here.
  if (!kind || !kind->readable || !value || size != sizeof(DWORD)) return E_INVALIDARG;
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return E_HANDLE;
  DWORD v = w->dwm.*kind->field;
  std::memcpy(value, &v, sizeof v);
  return S_OK;
}

HRESULT DwmExtendFrameIntoClientArea(HWND hwnd, const MARGINS* margins) {
  if (!margins) return E_INVALIDARG;
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return E_HANDLE;
  int* m = w->dwm.margins;
  // Stored as left, right, top, bottom, without a range check, so negative margins are kept as
  // given.
  m[0] = margins->cxLeftWidth, m[1] = margins->cxRightWidth, m[2] = margins->cyTopHeight, m[3] = margins->cyBottomHeight;
  return S_OK;
}

BOOL SetWindowCompositionAttribute(HWND hwnd, WINDOWCOMPOSITIONATTRIBDATA* data) {
  // Larger data is accepted, but only its first four bytes are kept.
  if (!data || data->Attrib != WCA_ACCENT_POLICY || !data->pvData || data->cbData < sizeof(DWORD)) return FALSE;
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return FALSE;
  std::memcpy(&w->dwm.accent, data->pvData, sizeof(DWORD));
  // Counts each accepted call, even one that repeats the stored value.
  ++w->dwm.accent_calls;
  return TRUE;
}
