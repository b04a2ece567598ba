// Font faces: one face of a font file over FreeType, with the metrics, character map,
// glyph metrics and outlines DirectWrite answers, the cairo font face Direct2D draws glyph
// runs with, and the HarfBuzz font the text analyzer shapes with.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "com/object.h"
#include "dwrite_3.h"
#include "dwrite/freetype.h"
#include "dwrite/harfbuzz_calls.h"

namespace winapi::dwrite {

class font_face final : public com::object<IDWriteFontFace, IID_IDWriteFontFace> {
 public:
  // Null when the face cannot be opened or is not one DirectWrite reads.
  static font_face* open(font_source source, long index, DWRITE_FONT_SIMULATIONS simulations);
  ~font_face() override;

  void STDMETHODCALLTYPE GetMetrics(DWRITE_FONT_METRICS* metrics) override;
  UINT16 STDMETHODCALLTYPE GetGlyphCount() override { return glyph_count_; }
  HRESULT STDMETHODCALLTYPE GetDesignGlyphMetrics(const UINT16* glyphs, UINT32 count, DWRITE_GLYPH_METRICS* metrics,
                                                  BOOL sideways) override;
  HRESULT STDMETHODCALLTYPE GetGlyphIndices(const UINT32* code_points, UINT32 count, UINT16* glyphs) override;
  HRESULT STDMETHODCALLTYPE GetGlyphRunOutline(FLOAT em_size, const UINT16* glyphs, const FLOAT* advances,
                                               const DWRITE_GLYPH_OFFSET* offsets, UINT32 count, BOOL sideways,
                                               BOOL right_to_left, IDWriteGeometrySink* sink) override;
  HRESULT STDMETHODCALLTYPE GetGdiCompatibleGlyphMetrics(FLOAT em_size, FLOAT pixels_per_dip,
                                                         const DWRITE_MATRIX* transform, BOOL use_gdi_natural,
                                                         const UINT16* glyphs, UINT32 count,
                                                         DWRITE_GLYPH_METRICS* metrics, BOOL sideways) override;

  // A glyph the face has: ids past its count stand for glyph 0.
  UINT16 usable_glyph(UINT16 glyph) const { return glyph < glyph_count_ ? glyph : 0; }
  UINT16 units_per_em() const { return metrics_.designUnitsPerEm; }
  DWRITE_FONT_SIMULATIONS simulations() const { return simulations_; }
  bool has_character(UINT32 code_point);
  // Ascending ranges of the characters the face maps.
  std::vector<std::pair<UINT32, UINT32>> character_ranges();
  // The advance of a glyph in design units.
  UINT32 design_advance(UINT16 glyph);
  // The face for cairo's FreeType backend, made on first use; the face keeps it.
  cairo_font_face_t* cairo_face();
  // The face for HarfBuzz, made on first use over the bytes the face was read from; its scale
  // is the units per em, so positions come in design units. Immutable: any thread may shape
  // with it. Null when HarfBuzz cannot read the bytes.
  hb_font_t* shaping_font();
  // The plan for shaping text of the properties without features through shaping_font, made
  // once: finding it afresh costs a short word a tenth of its shaping. Null without a font.
  hb_shape_plan_t* shaping_plan(const hb_segment_properties_t& properties);
  // Advances hinted at the pixels per em, in whole pixels.
  void hinted_advances(const UINT16* glyphs, UINT32 count, double pixels_per_em, int32_t* pixels);
  const std::string& file_path() const { return source_->path; }

  // Colour glyphs (font_face_color.cpp).
  // Whether some glyphs have colour: layers of the colour table, or colour bitmaps.
  bool is_color_font() const { return has_color_layers_ || has_color_bitmaps_; }
  bool has_color_layers() const { return has_color_layers_; }
  // A face of colour bitmaps and no outlines: its glyphs come from its largest strike.
  bool has_color_bitmaps() const { return has_color_bitmaps_; }
  struct color_layer {
    UINT16 glyph, palette_index;
  };
  // The glyph's colour layers, bottom first; empty when it has none.
  std::vector<color_layer> color_layers(UINT16 glyph);
  // The colour at the index of the palette (palette 0 when there is no such palette); false
  // outside it.
  bool palette_color(UINT32 palette, UINT16 index, DWRITE_COLOR_F& out);
  // A glyph of the strike: premultiplied BGRA rows, its corner from the pen on the baseline
  // (left, up) and the strike's pixels per em.
  struct color_bitmap {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0, left = 0, top = 0;
    double pixels_per_em = 0;
  };
  // False when the glyph has no colour image.
  bool glyph_bitmap(UINT16 glyph, color_bitmap& out);
  // A number no other face of the process has, before or after: stores keyed by it never
  // mistake a new face at a freed face's address for the old one.
  uint64_t serial() const { return serial_; }

 private:
  font_face(font_source source, long index, DWRITE_FONT_SIMULATIONS simulations, FT_Face face);
  UINT16 glyph_for(UINT32 code_point);
  // Notes the colour table and the colour strike the face has, selecting the strike.
  void find_color_glyphs();
  DWRITE_GLYPH_METRICS design_metrics(UINT16 glyph);

  font_source source_;
  long index_;
  DWRITE_FONT_SIMULATIONS simulations_;
  std::mutex lock_;  // FreeType faces are used by one thread at a time
  FT_Face face_;
  DWRITE_FONT_METRICS metrics_;
  UINT16 glyph_count_;
  bool has_color_layers_ = false, has_color_bitmaps_ = false;
  FT_Int strike_ = 0;  // the largest strike of a colour-bitmap face
  std::once_flag cairo_once_;
  cairo_font_face_t* cairo_face_ = nullptr;
  std::once_flag shaping_once_;
  hb_font_t* shaping_font_ = nullptr;
  std::mutex plans_lock_;
  std::vector<std::pair<hb_segment_properties_t, hb_shape_plan_t*>> plans_;
  FT_F26Dot6 hinted_size_ = 0;  // the character size last set on face_
  uint64_t serial_;
};

// The layer's face behind an interface pointer, or null. The class is final, so the object's
// type alone tells it, without a cast's walk of the hierarchy (asked twice for every run shaped).
inline font_face* face_of(IDWriteFontFace* face) {
  return face && typeid(*face) == typeid(font_face) ? static_cast<font_face*>(face) : nullptr;
}

// The slant of the oblique simulation: x moves by this much per unit of height.
inline constexpr double oblique_slant = 0.21255656167002213;  // tan 12 degrees, as cairo slants

}  // namespace winapi::dwrite
