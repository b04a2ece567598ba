// Colour glyphs of a face: the layers of its colour table with their palette entries, and the
// premultiplied images of its colour strike.
#include <cstring>

#include "dwrite/font_face.h"

#include FT_COLOR_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace winapi::dwrite {

// Finds what colour a face offers and reads it through FreeType. The constructor runs the
// detection once: asking for the colour table with no buffer yields just its length, and a bitmap
// face without outlines gets its tallest strike selected, the earlier one on a tie. The flags and
// the strike index stay fixed afterwards, so the readers test the flags before taking lock_, which
// guards their FreeType calls. Layers name palette entries, which palette_color resolves
// separately.
void font_face::find_color_glyphs() {
  FT_ULong length = 0;
  has_color_layers_ = FT_Load_Sfnt_Table(face_, TTAG_COLR, 0, nullptr, &length) == 0 && length > 0;
  has_color_bitmaps_ = !FT_IS_SCALABLE(face_) && FT_HAS_COLOR(face_) && FT_HAS_FIXED_SIZES(face_);
  if (!has_color_bitmaps_) return;
  for (FT_Int i = 1; i < face_->num_fixed_sizes; ++i)
    if (face_->available_sizes[i].y_ppem > face_->available_sizes[strike_].y_ppem) strike_ = i;
  FT_Select_Size(face_, strike_);
}

std::vector<font_face::color_layer> font_face::color_layers(UINT16 glyph) {
  std::vector<color_layer> layers;
  if (!has_color_layers_) return layers;
  std::lock_guard<std::mutex> guard(lock_);
  FT_UInt layer_glyph = 0, color_index = 0;
  // A zeroed iterator starts at the bottom layer, and FreeType advances it until no layer is left.
  FT_LayerIterator it{};
  while (FT_Get_Color_Glyph_Layer(face_, usable_glyph(glyph), &layer_glyph, &color_index, &it))
    layers.push_back({layer_glyph < glyph_count_ ? UINT16(layer_glyph) : UINT16(0), UINT16(color_index)});
  return layers;
}

bool font_face::palette_color(UINT32 palette, UINT16 index, DWRITE_COLOR_F& out) {
  std::lock_guard<std::mutex> guard(lock_);
  FT_Palette_Data data;
  // An index of 0xFFFF, the colour table's mark for the text's own colour, always fails here
  // because the 16-bit entry count cannot exceed it.
  if (FT_Palette_Data_Get(face_, &data) || data.num_palettes == 0 || index >= data.num_palette_entries) return false;
  FT_Color* colors = nullptr;
  if (FT_Palette_Select(face_, FT_UShort(palette < data.num_palettes ? palette : 0), &colors) || !colors) return false;
  const FT_Color& c = colors[index];
  out = {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f};
  return true;
}

bool font_face::glyph_bitmap(UINT16 glyph, color_bitmap& out) {
  if (!has_color_bitmaps_ || glyph == 0 || glyph >= glyph_count_) return false;
  std::lock_guard<std::mutex> guard(lock_);
  // Selected again each time, since hinted_advances may have set another size on the shared face.
  if (FT_Select_Size(face_, strike_) || FT_Load_Glyph(face_, glyph, FT_LOAD_COLOR)) return false;
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& b = slot->bitmap;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP || b.pixel_mode != FT_PIXEL_MODE_BGRA || !b.buffer || b.width == 0 ||
      b.rows == 0)
    return false;
  out.width = int(b.width);
  out.height = int(b.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // Strike sizes are in 64ths of a pixel: 6976 is 109.
  out.pixels_per_em = face_->available_sizes[strike_].y_ppem / 64.0;
  out.pixels.resize(size_t(b.width) * b.rows);
  for (unsigned y = 0; y < b.rows; ++y) {
    // With a negative pitch the bottom row comes first in memory. For 3 rows at pitch -16, the top
    // row is at offset 32. Copying width * 4 bytes leaves out any row padding.
    const unsigned char* row = b.pitch >= 0 ? b.buffer + size_t(y) * unsigned(b.pitch)
                                            : b.buffer + size_t(b.rows - 1 - y) * unsigned(-b.pitch);
    std::memcpy(out.pixels.data() + size_t(y) * b.width, row, size_t(b.width) * 4);
  }
  return out.pixels_per_em > 0;
}

}  // namespace winapi::dwrite
