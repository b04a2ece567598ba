// Menu painting through cairo on the window manager's pixel format.
#include "menu/menu_drawing.h"

namespace winapi::menu {
namespace {

// Colours are 0xRRGGBB, the order that colour() takes apart.
constexpr uint32_t face = 0xF0F0F0, popup_face = 0xF9F9F9, highlight = 0xCCE8FF, border = 0x999999,
                   separator = 0xD7D7D7, text_colour = 0x000000, grey_text = 0x6D6D6D;

// Draws straight into the caller's pixels, which must outlive the painter; the result is complete
// once the painter is destroyed.
struct painter {
  // Must stay declared before cr: members are initialised in declaration order, and cr is created
  // from the surface.
  cairo_surface_t* surface;
  cairo_t* cr;
  UINT dpi;

  painter(const canvas& to, UINT dpi_)
      : surface(cairo_image_surface_create_for_data(to.pixels, CAIRO_FORMAT_ARGB32, to.width, to.height, to.stride)),
        cr(cairo_create(surface)), dpi(dpi_) {
    use_menu_font(cr, dpi);
  }
  ~painter() {
    cairo_destroy(cr);
    // Flushing makes cairo finish pending drawing into the caller's memory before the surface goes
    // away.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  painter(const painter&) = delete;
  painter& operator=(const painter&) = delete;

  void colour(uint32_t rgb) {
    // Cairo wants channels from 0 to 1: 0xCCE8FF gives 204/255 = 0.8 for red, about 0.91 for green
    // and 1.0 for blue.
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  }
  void fill(const RECT& r, uint32_t rgb) {
    colour(rgb);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
  }
  double text_width(const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
  }
  // Text vertically centred in the box, from x.
  void text(const std::string& utf8, double x, const RECT& box, uint32_t rgb) {
    if (utf8.empty()) return;
    cairo_font_extents_t f;
    cairo_font_extents(cr, &f);
    colour(rgb);
    // Cairo places text by its baseline, with y growing downwards. For a box from 0 to 22, ascent
    // 11 and descent 3, the baseline is 11 + 4 = 15, so the text spans 4 to 18.
    cairo_move_to(cr, x, (box.top + box.bottom) / 2.0 + (f.ascent - f.descent) / 2.0);
    cairo_show_text(cr, utf8.c_str());
  }
  double scaled(double length) const { return length * dpi / 96.0; }
};

uint32_t text_of(const item& it) { return (it.flags & (MF_GRAYED | MF_DISABLED)) ? grey_text : text_colour; }

}  // namespace

void draw_bar(const menu_layout& bar, int open, const canvas& to, UINT dpi) {
  painter p(to, dpi);
  p.fill({0, 0, to.width, to.height}, face);
  for (size_t i = 0; i < bar.items.size(); ++i) {
    const placed_item& it = bar.items[i];
    if (int(i) == open) p.fill(it.box, highlight);
    // The 7 is the layout's bar_padding; the two must change together or labels leave the middle
    // of their boxes.
    p.text(label_of(it.entry.text).text, it.box.left + p.scaled(7), it.box, text_of(it.entry));
  }
}

void draw_popup(const menu_layout& popup, int hot, const canvas& to, UINT dpi) {
  painter p(to, dpi);
  p.fill({0, 0, to.width, to.height}, border);
  // The items start just inside the border, so the first one's left edge gives the border's width.
  // Filling all with the border colour and then the inside with the face leaves the frame.
  int edge = popup.items.empty() ? 1 : popup.items.front().box.left;
  p.fill({edge, edge, to.width - edge, to.height - edge}, popup_face);
  for (size_t i = 0; i < popup.items.size(); ++i) {
    const placed_item& it = popup.items[i];
    const RECT& b = it.box;
    if (it.entry.flags & MF_SEPARATOR) {
      LONG middle = (b.top + b.bottom) / 2;
      // The line starts at 28, where the labels start, and is one pixel high at any DPI.
      p.fill({b.left + LONG(p.scaled(28)), middle, b.right, middle + 1}, separator);
      continue;
    }
    // A greyed or disabled item is not highlighted even while the pointer is on it.
    if (int(i) == hot && !(it.entry.flags & (MF_GRAYED | MF_DISABLED))) p.fill(b, highlight);
    uint32_t ink = text_of(it.entry);
    label l = label_of(it.entry.text);
    if (it.entry.flags & MF_CHECKED) p.text("\u2713", b.left + p.scaled(8), b, ink);
    p.text(l.text, b.left + p.scaled(28), b, ink);
    // Right-aligned: the shortcut's own width is taken off, so it ends where the right gutter of
    // 28 begins, clear of the arrow.
    if (!l.shortcut.empty()) p.text(l.shortcut, b.right - p.scaled(28) - p.text_width(l.shortcut), b, ink);
    if (it.entry.flags & MF_POPUP) p.text("\u203A", b.right - p.scaled(16), b, ink);
  }
}

}  // namespace winapi::menu
