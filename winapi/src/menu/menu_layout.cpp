// Menu geometry: labels measured with the menu font through cairo's text API.
#include "menu/menu_layout.h"


#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "dwrite/font_face.h"
#include "dwrite/system_fonts.h"
#include "user/non_client.h"

namespace winapi::menu {
namespace {

// Lengths at 96 DPI. The drawing code repeats 7 and 28 as literals, so a change here has to be
// made there too.
constexpr int bar_padding = 7;
constexpr int popup_item_height = 22;
constexpr int popup_separator_height = 9;
constexpr int popup_gutter = 28;  // the check-mark column at the left, the arrow's at the right
constexpr int shortcut_gap = 24;

// Rounds to the nearest pixel, halves upwards for positive lengths: 7 at 144 DPI is 10.5 and gives
// 11.
int scaled(int length, UINT dpi) { return int(std::lround(length * double(dpi) / 96.0)); }

// Returns a copy made under the lock, so the slow text measuring runs without it and later edits
// of the menu cannot disturb the layout. An unknown handle gives no items.
std::vector<item> items_of(HMENU menu) {
  menu_guard guard(menu_lock());
  menu_object* m = find_menu(menu);
  return m ? m->items : std::vector<item>{};
}

int text_width(const std::string& utf8, UINT dpi) {
  if (utf8.empty()) return 0;
  // Cairo measures text only through a context, so a 1x1 surface is enough; nothing is drawn on
  // it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  use_menu_font(cr, dpi);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, utf8.c_str(), &extents);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // Rounded up so that the box is never narrower than the text's advance.
  return int(std::ceil(extents.x_advance));
}

IDWriteFontFace* interface_font() {
  IDWriteFontCollection* fonts = dwrite::system_collection();
  if (!fonts) return nullptr;
  IDWriteFontFace* out = nullptr;
  UINT32 index = 0;
  BOOL exists = FALSE;
  IDWriteFontFamily* family = nullptr;
  IDWriteFont* font = nullptr;
  // Each step runs only if the one before succeeded. `exists` is tested as well because
  // FindFamilyName also succeeds for a family that is absent.
  if (SUCCEEDED(fonts->FindFamilyName(dwrite::sans_family().c_str(), &index, &exists)) && exists &&
      SUCCEEDED(fonts->GetFontFamily(index, &family)) &&
      SUCCEEDED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                             DWRITE_FONT_STYLE_NORMAL, &font)))
    font->CreateFontFace(&out);
  // These references are released whether or not the chain finished; the returned face is one the
  // caller owns.
  if (font) font->Release();
  if (family) family->Release();
  fonts->Release();
  return out;
}

}  // namespace

// "&Save\tCtrl+S" gives "Save" and "Ctrl+S"; "A&&B" gives "A&B". Without a tab the whole text is
// the label and the shortcut is empty.
label label_of(const std::u16string& text) {
  std::u16string shown, shortcut;
  size_t tab = text.find(u'\t');
  std::u16string_view before = std::u16string_view(text).substr(0, tab);
  for (size_t i = 0; i < before.size(); ++i) {
    // "&&" shows one ampersand; a single one marks the access key.
    if (before[i] == u'&' && i + 1 < before.size()) ++i;
    else if (before[i] == u'&') continue;
    shown += before[i];
  }
  if (tab != std::u16string::npos) shortcut = text.substr(tab + 1);
  return {to_utf8(shown), to_utf8(shortcut)};
}

void use_menu_font(cairo_t* cr, UINT dpi) {
  // The system's interface font, from the font collection, kept for the process.
  static IDWriteFontFace* face = interface_font();
  // If no cairo face can be had, the context keeps its current font and only the size is set: 12
  // at 96 DPI, 18 at 144.
  if (auto* f = dwrite::face_of(face))
    if (cairo_font_face_t* c = f->cairo_face()) cairo_set_font_face(cr, c);
  cairo_set_font_size(cr, 12.0 * dpi / 96.0);
}

menu_layout lay_out_bar(HMENU bar, int height, UINT dpi) {
  menu_layout out;
  int x = 0;
  for (item& it : items_of(bar)) {
    int width = text_width(label_of(it.text).text, dpi) + 2 * scaled(bar_padding, dpi);
    // The item is moved only after its text was measured. Each box begins where the last ended: a
    // label 40 wide at 96 DPI takes 40 + 2 * 7 = 54.
    out.items.push_back({std::move(it), {x, 0, x + width, height}});
    x += width;
  }
  out.size = {x, height};
  return out;
}

menu_layout lay_out_popup(HMENU menu, UINT dpi) {
  menu_layout out;
  // At least one pixel, also when a low DPI would round the border to nothing.
  int border = scaled(1, dpi) > 0 ? scaled(1, dpi) : 1;
  int y = border, widest = 0;
  for (item& it : items_of(menu)) {
    bool separator = it.flags & MF_SEPARATOR;
    int height = scaled(separator ? popup_separator_height : popup_item_height, dpi);
    label l = label_of(it.text);
    int width = text_width(l.text, dpi) + (l.shortcut.empty() ? 0 : scaled(shortcut_gap, dpi) + text_width(l.shortcut, dpi));
    widest = std::max(widest, width);
    // The right edge is a placeholder until the widest item is known; the loop further down sets
    // it for all items.
    out.items.push_back({std::move(it), {border, y, border, y + height}});
    y += height;
  }
  // At 96 DPI a widest text of 100 gives 156 inside and 158 outside. Two items and a separator are
  // 22 + 22 + 9 = 53 high, 55 with the borders.
  int inner = widest + 2 * scaled(popup_gutter, dpi);
  for (placed_item& p : out.items) p.box.right = border + inner;
  out.size = {inner + 2 * border, y + border};
  return out;
}

int item_at(const menu_layout& layout, POINT p) {
  for (size_t i = 0; i < layout.items.size(); ++i)
    if (user::contains(layout.items[i].box, p)) return int(i);
  return -1;
}

}  // namespace winapi::menu
