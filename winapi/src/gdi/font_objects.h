// GDI's logical fonts: what a program asked for and the DirectWrite font it resolves to. A
// face name is looked up among the process's memory fonts, then in the system collection
// (with fontconfig's metric aliases), then falls back to the interface family; within the
// family the face is the one DirectWrite's matcher picks for the weight and slant.
#pragma once

#include <memory>
#include <string>

#include "com/ref.h"
#include "dwrite.h"
#include "gdi/gdi_objects.h"
#include "wingdi.h"

namespace winapi::dwrite {
class font_face;
}

namespace winapi::gdi {

struct gdi_font {
  LOGFONTW logfont{};
  // Null only when the process has no fonts at all.
  com::ref<IDWriteFontFamily> family;
  com::ref<IDWriteFont> font;
  com::ref<IDWriteFontFace> face;

  // The layer's face behind `face`, or null.
  dwrite::font_face* layer_face() const;
};

// The resolved font of a logical font; never null.
std::shared_ptr<gdi_font> resolve_font(const LOGFONTW& logfont);

// The em height in pixels of a logical font: a character height as given, a cell height turned
// into one by the face's ascent and descent, 16 for none.
float em_pixels(const gdi_font& font);

// The font a new device context holds (the interface family at 16 pixels); never deleted.
HFONT stock_font();

// The font selected into the device context, the stock font for the screen's; null for a
// handle that is no device context.
std::shared_ptr<gdi_font> selected_font(HDC hdc);

// Installs the faces of a font file's bytes for the process; the number of faces, 0 when the
// bytes hold none.
unsigned add_memory_fonts(const void* data, size_t size);

// The family's own (English) name.
std::u16string family_name(IDWriteFontFamily* family);

}  // namespace winapi::gdi
