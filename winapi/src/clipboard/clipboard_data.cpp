// Setting, reading and listing the clipboard's formats, and registering format names.
#include <algorithm>

#include "base/last_error.h"
#include "base/text.h"
#include "clipboard/clipboard_record.h"
#include "user/atoms.h"
#include "winerror.h"
#include "winuser.h"

using winapi::clipboard::clipboard_record;

// Puts formats on the process's clipboard, hands out their handles and lists them. Setting,
// reading and enumerating need the clipboard opened by the calling thread; asking whether a format
// is there, or how many there are, does not. Formats that can be made from a set one are listed at
// once but made only when their data is asked for. Registering a name touches no clipboard state:
// its number is an atom.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  if (!winapi::clipboard::opened_here(r)) return winapi::fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE(nullptr));
  if (!data || !format) return winapi::fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
  // A set format replaces the format and everything made from what was set before.
  std::erase_if(r.entries, [&](const winapi::clipboard::clip_entry& e) {
    // Made entries go whatever their format, since they may derive from the data being replaced; a
    // later request makes them anew.
    bool goes = e.format == format || e.made;
    if (goes) winapi::clipboard::free_clip_data(e.format, e.data);
    return goes;
  });
  r.entries.push_back({format, data, false});
  if (format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT) r.text_set = true;
  ++r.sequence;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  if (!winapi::clipboard::opened_here(r)) return winapi::fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE(nullptr));
  return winapi::clipboard::data_of(r, format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  // Following the desktop can free entries, so it is skipped while a thread has the clipboard open
  // and may hold their handles.
  if (!r.open_thread) winapi::clipboard::follow_desktop(r);
  std::vector<UINT> listed = winapi::clipboard::listed_formats(r);
  return std::find(listed.begin(), listed.end(), format) != listed.end();
}

int CountClipboardFormats() {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  if (!r.open_thread) winapi::clipboard::follow_desktop(r);
  return int(winapi::clipboard::listed_formats(r).size());
}

UINT EnumClipboardFormats(UINT format) {
  clipboard_record& r = winapi::clipboard::record();
  std::lock_guard<std::mutex> guard(r.lock);
  if (!winapi::clipboard::opened_here(r)) return winapi::fail(ERROR_CLIPBOARD_NOT_OPEN, 0u);
  std::vector<UINT> listed = winapi::clipboard::listed_formats(r);
  // Cleared so that a 0 at the end of the list can be told from a failure.
  winapi::set_last_error(ERROR_SUCCESS);
  size_t next = 0;
  if (format) {
    auto it = std::find(listed.begin(), listed.end(), format);
    if (it == listed.end()) return 0;
    next = size_t(it - listed.begin()) + 1;
  }
  // With only CF_UNICODETEXT set, 0 gives CF_UNICODETEXT, then come CF_TEXT, CF_OEMTEXT and 0.
  return next < listed.size() ? listed[next] : 0;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  if (!name || !*name) return winapi::fail(ERROR_INVALID_PARAMETER, 0u);
  return winapi::user::add_atom(std::u16string_view(name, winapi::wide_length(name)));
}
