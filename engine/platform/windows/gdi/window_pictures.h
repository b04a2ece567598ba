// The pictures GDI+ windows and popups paint into. A layered one's: a premultiplied top-down DIB section selected into
// a memory device context, with a GDI+ bitmap over the same pixels, so that what GDI+ draws is
// what UpdateLayeredWindow shows.
#pragma once

#include <windows.h>

#include "gool/dib32.h"
#include "gool/geom.h"
#include "platform/windows/gdi/graphics.h"

namespace gdi {

class layered_picture {
public:
  explicit layered_picture(gool::size size);

  // A surface over the picture, cleared to transparent; null without a picture. It must be
  // gone before `show`, as its drawing reaches the pixels when it is deleted.
  tool::handle<graphics> surface() const;
  // Hands the picture to the window as its layered content.
  bool show(HWND hwnd) const;

private:
  SIZE size_;
  tool::handle<gool::dib32> pixels_;
  // Over the section's pixels: released before the section.
  tool::handle<bitmap_object> bitmap_;
};

// A GDI+ bitmap of its own premultiplied pixels; null for an empty or too large size.
tool::handle<bitmap_object> make_bitmap(gool::size size);

// Clips the surface to the rectangle, replacing its clip, and makes it the clip box.
void clip_surface(graphics& surface, const gool::rect& area);

}  // namespace gdi
