// Colour translation: the glyphs split into runs of one kind, each run given the baseline
// origin where its first glyph's pen stands (leftwards for an odd bidi level), so a run drawn
// at its own origin lands where the whole run would have put its glyphs.
#include "dwrite/color_glyph_runs.h"

#include <vector>

#include "com/object.h"
#include "com/ref.h"
#include "dwrite/font_face.h"

namespace winapi::dwrite {
namespace {

constexpr UINT16 text_color_index = 0xFFFF;

class color_run_list final : public com::object<IDWriteColorGlyphRunEnumerator1, IID_IDWriteColorGlyphRunEnumerator1> {
 public:
  // Before the first run at 0; run k (from 1) after k steps; past the last after that.
  HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has_run) override {
    if (!has_run) return E_INVALIDARG;
    if (at_ <= runs.size()) ++at_;
    *has_run = at_ <= runs.size() ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCurrentRun(const DWRITE_COLOR_GLYPH_RUN1** run) override {
    if (!run) return E_INVALIDARG;
    *run = at_ >= 1 && at_ <= runs.size() ? &runs[at_ - 1] : nullptr;
    return *run ? S_OK : E_NOT_VALID_STATE;
  }

  // The glyph arrays the runs point into, filled before the runs are pointed at them.
  std::vector<UINT16> indices;
  std::vector<FLOAT> advances;
  std::vector<DWRITE_GLYPH_OFFSET> offsets;
  std::vector<DWRITE_COLOR_GLYPH_RUN1> runs;
  std::vector<size_t> firsts;  // each run's first entry in the arrays

 private:
  size_t at_ = 0;
};

// The kind a glyph is drawn as.
DWRITE_GLYPH_IMAGE_FORMATS glyph_kind(font_face& face, UINT16 glyph, DWRITE_GLYPH_IMAGE_FORMATS formats,
                                      std::vector<font_face::color_layer>& layers) {
  layers.clear();
  if (face.has_color_bitmaps() && glyph != 0 && (formats & DWRITE_GLYPH_IMAGE_FORMATS_PNG))
    return DWRITE_GLYPH_IMAGE_FORMATS_PNG;
  if (formats & DWRITE_GLYPH_IMAGE_FORMATS_COLR) {
    layers = face.color_layers(glyph);
    if (!layers.empty()) return DWRITE_GLYPH_IMAGE_FORMATS_COLR;
  }
  return DWRITE_GLYPH_IMAGE_FORMATS_TRUETYPE;
}

}  // namespace

HRESULT translate_color_glyph_run(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN& run,
                                  const DWRITE_GLYPH_RUN_DESCRIPTION* description, DWRITE_GLYPH_IMAGE_FORMATS formats,
                                  DWRITE_MEASURING_MODE mode, UINT32 palette, IDWriteColorGlyphRunEnumerator1** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  font_face* face = face_of(run.fontFace);
  if (!face || (run.glyphCount && !run.glyphIndices)) return E_INVALIDARG;
  if (!face->is_color_font()) return DWRITE_E_NOCOLOR;
  const double scale = run.fontEmSize / double(face->units_per_em());
  const double direction = run.bidiLevel & 1 ? -1 : 1;
  com::ref<color_run_list> list = com::ref<color_run_list>::adopt(new color_run_list);
  bool any_color = false;
  double pen = 0;
  std::vector<font_face::color_layer> layers;
  // Starts a run of the kind at the pen, or extends the last run when it is plain or bitmap
  // glyphs of the same kind.
  auto add = [&](DWRITE_GLYPH_IMAGE_FORMATS format, UINT16 glyph, FLOAT advance, DWRITE_GLYPH_OFFSET offset,
                 UINT16 palette_index, bool extends) {
    if (!extends) {
      DWRITE_COLOR_GLYPH_RUN1 r{};
      r.glyphRun = run;
      r.glyphRun.glyphCount = 0;
      r.glyphRunDescription = description;
      r.baselineOriginX = FLOAT(origin.x + direction * pen);
      r.baselineOriginY = origin.y;
      r.paletteIndex = palette_index;
      if (palette_index != text_color_index) face->palette_color(palette, palette_index, r.runColor);
      r.glyphImageFormat = format;
      r.measuringMode = mode;
      list->runs.push_back(r);
      list->firsts.push_back(list->indices.size());
    }
    list->runs.back().glyphRun.glyphCount++;
    list->indices.push_back(glyph);
    list->advances.push_back(advance);
    list->offsets.push_back(offset);
  };
  DWRITE_GLYPH_IMAGE_FORMATS previous = DWRITE_GLYPH_IMAGE_FORMATS_NONE;
  for (UINT32 i = 0; i < run.glyphCount; ++i) {
    UINT16 glyph = run.glyphIndices[i];
    FLOAT advance = run.glyphAdvances ? run.glyphAdvances[i] : FLOAT(face->design_advance(glyph) * scale);
    DWRITE_GLYPH_OFFSET offset = run.glyphOffsets ? run.glyphOffsets[i] : DWRITE_GLYPH_OFFSET{0, 0};
    DWRITE_GLYPH_IMAGE_FORMATS kind = glyph_kind(*face, glyph, formats, layers);
    if (kind == DWRITE_GLYPH_IMAGE_FORMATS_COLR) {
      for (const font_face::color_layer& l : layers)
        add(kind, l.glyph, advance, offset, l.palette_index, false);
    } else {
      add(kind, glyph, advance, offset, text_color_index, kind == previous);
    }
    any_color |= kind != DWRITE_GLYPH_IMAGE_FORMATS_TRUETYPE;
    previous = kind;
    pen += advance;
  }
  if (!any_color) return DWRITE_E_NOCOLOR;
  for (size_t k = 0; k < list->runs.size(); ++k) {
    DWRITE_GLYPH_RUN& g = list->runs[k].glyphRun;
    g.glyphIndices = list->indices.data() + list->firsts[k];
    g.glyphAdvances = list->advances.data() + list->firsts[k];
    g.glyphOffsets = list->offsets.data() + list->firsts[k];
  }
  *out = list.copy();
  return S_OK;
}

}  // namespace winapi::dwrite
