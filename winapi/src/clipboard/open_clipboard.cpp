// Opening, closing and emptying the clipboard, its owner and its sequence number.
#include "base/last_error.h"
#include "clipboard/clipboard_record.h"
#include "processthreadsapi.h"
#include "winerror.h"
#include "winuser.h"

using winapi::clipboard::clipboard_record;

// Tracks which thread has the clipboard open and for which window, and ties the content to that:
// opening brings in the desktop's text, emptying frees the entries and makes the opening window
// the owner, and closing sends text set here to the desktop. The lock is not recursive, so nothing
// called under it may call back into these functions.
BOOL OpenClipboard(HWND owner) {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  DWORD thread = GetCurrentThreadId();
  if (r.open_thread && r.open_thread != thread) return winapi::fail(ERROR_ACCESS_DENIED, FALSE);
  // A second open by the same thread only changes the window: clearing text_set again would lose
  // text waiting for the desktop.
  if (!r.open_thread) {
    r.open_thread = thread;
    r.text_set = false;
    winapi::clipboard::follow_desktop(r);
  }
  r.open_window = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  if (!winapi::clipboard::opened_here(r)) return winapi::fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
  if (r.text_set) winapi::clipboard::give_text_to_desktop(r);
  // One close ends the thread's hold, however many times it opened.
  r.open_thread = 0;
  r.open_window = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  if (!winapi::clipboard::opened_here(r)) return winapi::fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
  winapi::clipboard::clear_entries(r);
  // Null when the clipboard was opened without a window.
  r.owner = r.open_window;
  return TRUE;
}

DWORD GetClipboardSequenceNumber() {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.sequence;
}

HWND GetClipboardOwner() {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.owner;
}

HWND GetOpenClipboardWindow() {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.open_thread ? r.open_window : nullptr;
}
