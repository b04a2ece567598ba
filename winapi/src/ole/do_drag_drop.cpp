// DoDragDrop: a modal loop on the dragging thread. A hidden window of the loop holds the mouse
// capture, so that the input arrives here wherever the pointer goes; the loop reads the key and
// button state as the input is retrieved, asks the source whether to go on, tells the targets
// under the pointer, and shows the source's feedback. Other messages are dispatched as usual.
// A target of another thread is called on its own thread and waited for.
#include "message/thread_tasks.h"
#include "ole/drop_targets.h"

namespace winapi::ole {
namespace {

LRESULT CALLBACK drag_capture_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND make_capture_window() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = drag_capture_proc;
    wc.lpszClassName = u"VelkoDragCapture";
    return RegisterClassExW(&wc);
  }();
  return atom ? CreateWindowExW(0, u"VelkoDragCapture", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr) : nullptr;
}

DWORD drag_key_state() {
  DWORD keys = 0;
  if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) keys |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) keys |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  if (GetKeyState(VK_MENU) < 0) keys |= MK_ALT;
  return keys;
}

POINT message_point() {
  DWORD at = GetMessagePos();
  return POINT{LONG(int16_t(LOWORD(at))), LONG(int16_t(HIWORD(at)))};
}

class drag_session {
 public:
  drag_session(IDataObject* data, IDropSource* source, DWORD allowed) : data_(data), source_(source), allowed_(allowed) {}

  HRESULT run(DWORD* effect) {
    HWND capture = make_capture_window();
    if (capture) SetCapture(capture);
    point_ = message_point();
    HRESULT result;
    for (;;) {
      DWORD keys = drag_key_state();
      HRESULT go_on = source_->QueryContinueDrag(escape_, keys);
      if (go_on == DRAGDROP_S_DROP) {
        result = drop(keys, effect);
        break;
      }
      if (go_on != S_OK) {
        leave();
        *effect = DROPEFFECT_NONE;
        result = go_on == DRAGDROP_S_CANCEL ? DRAGDROP_S_CANCEL : go_on;
        break;
      }
      follow(keys);
      feedback();
      if (!next_input()) {
        leave();
        *effect = DROPEFFECT_NONE;
        result = DRAGDROP_S_CANCEL;
        break;
      }
    }
    if (capture) {
      ReleaseCapture();
      DestroyWindow(capture);
    }
    return result;
  }

 private:
  // Runs the call on the target's thread.
  void call(const drop_target_entry& t, const std::function<void(IDropTarget*)>& f) {
    com::ref<IDropTarget> target = t.target;
    user::run_on_thread(t.thread, [&] { f(target.get()); }, true);
  }

  void leave() {
    if (!target_.target) return;
    call(target_, [](IDropTarget* t) { t->DragLeave(); });
    target_ = {};
  }

  // The target under the pointer hears an enter (the old one a leave) or an over.
  void follow(DWORD keys) {
    drop_target_entry under;
    bool found = drop_target_at(point_, under);
    POINTL at{point_.x, point_.y};
    DWORD answer = allowed_;
    if (!found || under.hwnd != target_.hwnd) {
      leave();
      effect_ = DROPEFFECT_NONE;
      if (!found) return;
      target_ = under;
      call(target_, [&](IDropTarget* t) {
        if (t->DragEnter(data_, keys, at, &answer) != S_OK) answer = DROPEFFECT_NONE;
      });
    } else {
      call(target_, [&](IDropTarget* t) {
        if (t->DragOver(keys, at, &answer) != S_OK) answer = DROPEFFECT_NONE;
      });
    }
    effect_ = answer & allowed_;
  }

  void feedback() {
    if (source_->GiveFeedback(effect_) == DRAGDROP_S_USEDEFAULTCURSORS)
      SetCursor(LoadCursorW(nullptr, effect_ ? IDC_ARROW : IDC_NO));
  }

  // A release over a target that takes the data drops it there; anywhere else the drag ends
  // with nothing done.
  HRESULT drop(DWORD keys, DWORD* effect) {
    if (!target_.target || !effect_) {
      leave();
      *effect = DROPEFFECT_NONE;
      return DRAGDROP_S_DROP;
    }
    POINTL at{point_.x, point_.y};
    DWORD answer = effect_;
    call(target_, [&](IDropTarget* t) {
      if (t->Drop(data_, keys, at, &answer) != S_OK) answer = DROPEFFECT_NONE;
    });
    target_ = {};
    *effect = answer & allowed_;
    return DRAGDROP_S_DROP;
  }

  // Waits for the next message: input moves the drag on, Escape cancels it, anything else is
  // dispatched. False when the thread was asked to quit (the request is posted again).
  bool next_input() {
    MSG msg;
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(int(msg.wParam));
      return false;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      point_ = msg.pt;
    } else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) escape_ = TRUE;
    } else {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return true;
  }

  IDataObject* data_;
  IDropSource* source_;
  DWORD allowed_;
  drop_target_entry target_;
  DWORD effect_ = DROPEFFECT_NONE;
  POINT point_{};
  BOOL escape_ = FALSE;
};

}  // namespace
}  // namespace winapi::ole

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowed_effects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  winapi::ole::drag_session session(data, source, allowed_effects);
  return session.run(effect);
}
