// The window's notification-area icon: added on the first set, modified in place after, added
// again when the taskbar restarts, removed with the window. Clicks come back as
// "TrovexTrayCallback" (the dispatcher).
#include <shellapi.h>

#include <atomic>

#include "gool/bitmap.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/tray.h"
#include "platform/windows/window.h"
#include "platform/windows/window_classes.h"

namespace mswin {

namespace {

// Keeps one notification-area icon per window in step with the shell. Each request starts from
// notify_data, which names the icon by window and id 0, and then adds flags for the parts it
// carries. The window keeps its icon handle, tooltip and tray_present between calls, so that
// on_taskbar_created can rebuild the icon without the caller's parameters.
constexpr DWORD notify_icon_data_size = 976;
constexpr int tray_image_size = 64;

std::atomic<UINT> taskbar_created{0};

NOTIFYICONDATAW notify_data(HWND hwnd) {
  NOTIFYICONDATAW d{};
  d.cbSize = notify_icon_data_size;
  d.hWnd = hwnd;
  d.uID = 0;
  d.uCallbackMessage = messages().tray_callback;
  d.uFlags = NIF_MESSAGE;
  return d;
}

void set_tip(NOTIFYICONDATAW& d, tool::wchars tip) {
  // One unit is held back for the terminator written below.
  size_t n = tray_tip_length(tip, std::size(d.szTip) - 1);
  std::copy(tip.start, tip.start + n, d.szTip);
  d.szTip[n] = 0;
  d.uFlags |= NIF_TIP;
}

// The caller owns the icon returned and must free it with DestroyIcon; null means no image or no
// bitmap.
HICON icon_of(gool::image* img, html::view* owner) {
  if (!img) return nullptr;
  tool::handle<gool::bitmap> b = img->render_to_bitmap(owner, {tray_image_size, tray_image_size});
  return b ? b->to_hicon({0, 0}) : nullptr;
}

}  // namespace

// With room for 127 units, a longer tip whose unit 126 is 0xD83D, the first half of a pair, is cut
// to 126; otherwise it is cut to 127.
size_t tray_tip_length(tool::wchars tip, size_t room) {
  if (tip.length <= room) return tip.length;
  // A cut between the halves of a surrogate pair would leave half a character.
  bool splits_pair = room > 0 && tip[room - 1] >= 0xD800 && tip[room - 1] <= 0xDBFF;
  return splits_pair ? room - 1 : room;
}

UINT taskbar_created_message() { return taskbar_created.load(); }

bool window::set_tray_icon(const tray_icon_params& p) {
  if (!hwnd) return false;
  NOTIFYICONDATAW d = notify_data(hwnd);
  // With no new icon, NIF_ICON stays unset and the shell keeps the one it shows; an empty tooltip
  // below works the same way.
  if (HICON icon = icon_of(p.image.ptr(), this)) {
    if (tray_icon) DestroyIcon(tray_icon);
    tray_icon = icon;
    d.hIcon = icon;
    d.uFlags |= NIF_ICON;
  }
  if (!p.tooltip.is_empty()) {
    tray_tooltip = p.tooltip;
    set_tip(d, tray_tooltip.to_slice());
  }
  Shell_NotifyIconW(tri_state_true(tray_present) ? NIM_MODIFY : NIM_ADD, &d);
  tray_present = 1;
  // Registering the same name gives the same number throughout the session, so two threads that
  // both find 0 store equal values.
  if (!taskbar_created.load()) taskbar_created.store(RegisterWindowMessageW(u"TaskbarCreated"));
  return true;
}

uint8_t window::on_taskbar_created() {
  if (!hwnd || !tri_state_true(tray_present)) return 0;
  NOTIFYICONDATAW d = notify_data(hwnd);
  if (tray_icon) {
    d.hIcon = tray_icon;
    d.uFlags |= NIF_ICON;
  }
  if (!tray_tooltip.is_empty()) set_tip(d, tray_tooltip.to_slice());
  // Added, not modified: a restarted taskbar knows none of the earlier icons.
  Shell_NotifyIconW(NIM_ADD, &d);
  return 1;
}

bool window::remove_tray_icon() {
  if (!tri_state_true(tray_present)) return true;
  NOTIFYICONDATAW d = notify_data(hwnd);
  // Deletion needs just the window and id, so hwnd must still be the window the icon was added
  // with.
  d.uFlags = 0;
  Shell_NotifyIconW(NIM_DELETE, &d);
  tray_present = 0;
  if (tray_icon) DestroyIcon(tray_icon);
  tray_icon = nullptr;
  return true;
}

bool window::get_tray_icon_rect(gool::rect& out) {
  auto& get_rect = system_functions::shell_notify_icon_get_rect();
  if (!get_rect.bind()) return false;
  // uID stays 0 from the initializer and has to match the id in notify_data.
  NOTIFYICONIDENTIFIER id{};
  id.cbSize = sizeof id;
  id.hWnd = hwnd;
  RECT r{};
  if (get_rect(&id, &r) != S_OK) return false;
  out = {r.left, r.top, r.right, r.bottom};
  return true;
}

}  // namespace mswin
