// Text between the clipboard and the desktop's, for displays that have one (sdl). Another
// program's copy shows as a new desktop text, which then replaces the content here; text set
// here goes to the desktop when the clipboard closes. The texts last seen and given are kept,
// so that this process's own text coming back changes nothing.
#include "base/text.h"
#include "clipboard/clipboard_record.h"
#include "clipboard/global_view.h"
#include "display/display.h"
#include "winuser.h"

namespace winapi::clipboard {

void follow_desktop(clipboard_record& r) {
  std::string text;
  if (!display::current_display().read_clipboard_text(text) || text == r.desktop_seen) return;
  r.desktop_seen = text;
  if (text == r.desktop_written) return;
  clear_entries(r);
  r.owner = nullptr;
  std::u16string wide = to_utf16(text);
  if (HGLOBAL block = global_copy(wide.c_str(), (wide.size() + 1) * sizeof(char16_t)))
    r.entries.push_back({CF_UNICODETEXT, block, false});
}

void give_text_to_desktop(clipboard_record& r) {
  HANDLE data = data_of(r, CF_UNICODETEXT);
  if (!data) return;
  std::u16string wide;
  {
    global_view in(data);
    const auto* text = reinterpret_cast<const char16_t*>(in.bytes());
    size_t units = text ? in.size() / sizeof(char16_t) : 0;
    for (size_t i = 0; i < units && text[i]; ++i) wide.push_back(text[i]);
  }
  std::string utf8 = to_utf8(wide);
  if (utf8 == r.desktop_written) return;
  r.desktop_written = r.desktop_seen = utf8;
  display::current_display().write_clipboard_text(utf8);
}

}  // namespace winapi::clipboard
