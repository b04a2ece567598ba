// Shaping a run with HarfBuzz: the glyphs of GetGlyphs in logical order with their clusters,
// and their positions in design units, which the placements scale to the em size.
#pragma once

#include <string>
#include <vector>

#include "com/ref.h"
#include "dwrite/analysis_buffers.h"
#include "dwrite/font_face.h"

namespace winapi::dwrite {

struct shaping_request {
  const WCHAR* text = nullptr;
  UINT32 length = 0;
  font_face* face = nullptr;
  bool sideways = false;
  bool right_to_left = false;
  DWRITE_SCRIPT_ANALYSIS analysis{};
  const WCHAR* locale = nullptr;
  const DWRITE_TYPOGRAPHIC_FEATURES** features = nullptr;
  const UINT32* feature_range_lengths = nullptr;
  UINT32 feature_ranges = 0;
};

// The request checked: E_INVALIDARG for missing text, face or analysis, or a face that is not
// one of the layer's.
HRESULT check_shaping_request(const shaping_request& request);

// Shapes the text of the request, whole, into the empty buffer, glyphs in logical order.
void shape_text(const shaping_request& request, hb_font_t* font, hb_buffer_t* buffer,
                std::vector<hb_feature_t>& features);

// Shapes the run into the lease's HarfBuzz buffer, glyphs in logical order (clusters never
// decreasing); a run that shows nothing gets the space glyph for each character. Null when
// the face has no HarfBuzz font.
hb_buffer_t* shape_run(const shaping_request& request, analysis_buffers& buffers);

// GetGlyphs' outputs from a shaped buffer (whose glyphs fit the arrays).
void fill_glyphs(hb_buffer_t* shaped, const shaping_request& request, UINT16* cluster_map,
                 DWRITE_SHAPING_TEXT_PROPERTIES* text_properties, UINT16* glyphs,
                 DWRITE_SHAPING_GLYPH_PROPERTIES* glyph_properties);

// The last run a text analyzer shaped, kept so that the placements of its glyphs use the
// positions that came with them (features included).
struct shaped_run {
  com::ref<IDWriteFontFace> face;
  std::u16string text;
  bool sideways = false;
  bool right_to_left = false;
  DWRITE_SCRIPT_ANALYSIS analysis{};
  std::vector<UINT16> glyphs;
  std::vector<hb_glyph_position_t> positions;

  void keep(hb_buffer_t* shaped, const shaping_request& request);
  // Whether the glyphs are the ones kept for the same text, face and direction.
  bool matches(const shaping_request& request, const UINT16* glyph_ids, UINT32 count) const;
};

}  // namespace winapi::dwrite
