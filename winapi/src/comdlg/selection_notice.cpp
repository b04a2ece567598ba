// The dialog and the hook's window are hidden windows that live for the one notification: a
// child of the owner where there is one, so that a headless run sees no new top-level window.
#include "comdlg/selection_notice.h"

#include <algorithm>
#include <mutex>

#include "winuser.h"

namespace winapi::comdlg {
namespace {

constexpr const char16_t* dialog_class = u"velko-file-dialog";

// The size the answer needs with its NUL; copied when the buffer holds it.
LRESULT selection_answer(const std::u16string& text, WPARAM capacity, LPARAM buffer) {
  if (buffer && capacity > text.size()) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = u'\0';
  }
  return LRESULT(text.size() + 1);
}

LRESULT CALLBACK dialog_proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == CDM_GETSPEC || message == CDM_GETFOLDERPATH) {
    auto* selection = reinterpret_cast<const selection_text*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!selection) return -1;
    return selection_answer(message == CDM_GETSPEC ? selection->spec : selection->folder, w, l);
  }
  return DefWindowProcW(window, message, w, l);
}

void register_dialog_class() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSW c{};
    c.lpfnWndProc = dialog_proc;
    c.lpszClassName = dialog_class;
    RegisterClassW(&c);
  });
}

}  // namespace

void tell_hook_of_selection(OPENFILENAMEW& ofn, const selection_text& selection) {
  register_dialog_class();
  DWORD style = ofn.hwndOwner ? WS_CHILD : WS_POPUP;
  HWND dialog = CreateWindowExW(0, dialog_class, u"", style, 0, 0, 0, 0, ofn.hwndOwner, nullptr, nullptr, nullptr);
  if (!dialog) return;
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&selection));
  HWND hook_window = CreateWindowExW(0, dialog_class, u"", WS_CHILD, 0, 0, 0, 0, dialog, nullptr, nullptr, nullptr);
  if (hook_window) {
    OFNOTIFYW notice{{hook_window, 0, CDN_SELCHANGE}, &ofn, nullptr};
    ofn.lpfnHook(hook_window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  }
  DestroyWindow(dialog);
}

}  // namespace winapi::comdlg
