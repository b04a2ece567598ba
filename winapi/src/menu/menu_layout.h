// Where the items of a menu bar and of an open sub-menu lie, for drawing and for hit tests:
// the bar's items in a row of their labels' widths, a sub-menu's in a column inside a 1-pixel
// border, separators thinner than items. Lengths are given at 96 DPI and scaled.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "menu/menu_table.h"
#include "windef.h"

namespace winapi::menu {

struct placed_item {
  item entry;
  RECT box{};  // relative to the bar's or the sub-menu's top-left corner
};

struct menu_layout {
  std::vector<placed_item> items;
  SIZE size{};  // the sub-menu's outer size; the bar's row as laid out
};

// A label as shown: the text before a tab with its access-key marks taken out, and the
// accelerator's text after the tab.
struct label {
  std::string text;      // UTF-8
  std::string shortcut;  // UTF-8
};
label label_of(const std::u16string& text);

// Sets the menu font, at the size for the resolution, on a cairo context.
void use_menu_font(cairo_t* cr, UINT dpi);

menu_layout lay_out_bar(HMENU bar, int height, UINT dpi);
menu_layout lay_out_popup(HMENU menu, UINT dpi);

// The index of the item whose box holds the point (relative to the same corner), or -1.
int item_at(const menu_layout& layout, POINT p);

}  // namespace winapi::menu
