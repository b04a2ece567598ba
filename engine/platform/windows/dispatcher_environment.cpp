// The dispatcher's size limits (WM_GETMINMAXINFO) and input language (WM_INPUTLANGCHANGE).
#include <atomic>

#include "platform/windows/dispatcher.h"
#include "platform/windows/window.h"
#include "tool/text/ascii.h"

namespace mswin {

namespace {

// Converts a window's size limits from dips to the pixel track sizes Windows expects, and applies
// a new input language. The code page is one atomic value for the whole process:
// dispatch_input_language stores it and input_code_page reads it. The input-method flags and the
// locale belong to the window and change under its lock.
std::atomic<UINT> environment_code_page{0};

// If the dips come to 600 x 450 pixels and the margins are 8 left, 8 right, 31 top and 8 bottom,
// the result is 616 x 489.
POINT environment_track_size(window& w, gool::size dips, const gool::rect& margins) {
  gool::point pixels = w.get_resolution_provider().dips_to_pixels(dips.width, dips.height);
  return {pixels.x + margins.left + margins.right, pixels.y + margins.top + margins.bottom};
}

}  // namespace

UINT input_code_page() {
  UINT page = environment_code_page.load();
  return page ? page : GetACP();
}

void dispatch_min_max_info(window& w, MINMAXINFO* info, int* handled) {
  if (!info) return;
  gool::rect margins{};
  bool minimum = false;
  gool::size size{};
  if (w.get_min_size(size)) {
    if (w.get_window_controls_mode() == 0) margins = w.get_frame_margins();
    info->ptMinTrackSize = environment_track_size(w, size, margins);
    minimum = true;
  }
  if (w.get_max_size(size)) {
    if (!minimum) margins = w.get_frame_margins();
    info->ptMaxTrackSize = environment_track_size(w, size, margins);
  }
  *handled = minimum;
}

void dispatch_input_language(window& w, LPARAM lparam) {
  LCID language = LCID(LOWORD(lparam));
  WCHAR digits[6] = {};
  if (GetLocaleInfoW(language, LOCALE_IDEFAULTANSICODEPAGE, digits, 6) > 0) {
    UINT page = 0;
    // The digits "1252" become 1252. A page of 0 makes input_code_page fall back to GetACP, and a
    // failed query keeps the earlier page.
    for (const WCHAR* c = digits; *c >= u'0' && *c <= u'9'; ++c) page = page * 10 + UINT(*c - u'0');
    environment_code_page.store(page);
  }
  WCHAR name[50] = {};
  int length = GetLocaleInfoW(language, LOCALE_SNAME, name, 50);
  for (WCHAR& c : name) c = tool::ascii::to_lower(c);
  tool::auto_lock guard(w.lock);
  HKL layout = GetKeyboardLayout(0);
  w.ime.keyboard_layout = LOWORD(uintptr_t(layout));
  w.ime.ime_present = ImmIsIME(layout) == TRUE ? 1 : 0;
  w.ime.ime_enabled = w.ime.ime_present;
  // length counts the closing null: "en-US" returns 6, so five characters, "en-us", are passed on.
  w.set_locale(tool::wchars(name, length > 0 ? size_t(length - 1) : 0));
}

}  // namespace mswin
