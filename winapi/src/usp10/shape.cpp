// ScriptShape, ScriptPlace and ScriptFreeCache over DirectWrite's HarfBuzz shaping of a run
// (dwrite/glyph_shaping.h), with the device context's GDI font resolved to its face.
// HarfBuzz gives a right-to-left run in visual order, which Uniscribe hands out; DirectWrite's
// cluster map is in logical order and is turned to index the visual glyphs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dwrite/glyph_shaping.h"
#include "gdi/font_objects.h"
#include "usp10/script_cache.h"

namespace winapi::usp10 {

HRESULT cache_for(HDC hdc, SCRIPT_CACHE* handle, script_cache*& out) {
  auto* cache = static_cast<script_cache*>(*handle);
  if (!hdc) {
    // Without a device context only a cache that already has a face will do; E_PENDING tells the
    // caller to call again with one.
    if (!cache || !cache->face) return E_PENDING;
    out = cache;
    return S_OK;
  }
  auto font = gdi::selected_font(hdc);
  if (!font) return E_INVALIDARG;
  // The new cache is stored in the handle at once, so the handle owns it even if E_FAIL follows,
  // until ScriptFreeCache deletes it.
  if (!cache) *handle = cache = new script_cache;
  // A changed face or size empties the remembered glyphs, so ScriptPlace cannot match them and
  // scale positions shaped with another font. The old positions stay in place but go unread until
  // the next ScriptShape replaces them.
  if (cache->face.get() != font->face.get() || cache->em_pixels != gdi::em_pixels(*font)) {
    cache->face = font->face;
    cache->em_pixels = gdi::em_pixels(*font);
    cache->glyphs.clear();
  }
  out = cache;
  return cache->face ? S_OK : E_FAIL;
}

}  // namespace winapi::usp10

namespace {

using winapi::usp10::script_cache;

SCRIPT_VISATTR visual_attributes(const DWRITE_SHAPING_GLYPH_PROPERTIES& p, const hb_glyph_position_t& position) {
  SCRIPT_VISATTR v{};
  v.fClusterStart = p.isClusterStart;
  v.fDiacritic = p.isDiacritic;
  // A glyph counts as zero width by its property or because shaping left it no advance, as with
  // many combining marks.
  v.fZeroWidth = p.isZeroWidthSpace || position.x_advance == 0;
  return v;
}

// Whole-pixel advances that round the pen rather than each width, so that a run ends where its
// shaped widths put it however long it is: each glyph lies within half a pixel of its place.
void whole_pixel_advances(const std::vector<hb_glyph_position_t>& positions, double scale, int* advances) {
  double pen = 0;
  long placed = 0;
  for (size_t g = 0; g < positions.size(); ++g) {
    pen += positions[g].x_advance * scale;
    // Three advances of 2.4 pixels move the pen to 2.4, 4.8 and 7.2, rounded to 2, 5 and 7. The
    // advances are then 2, 3 and 2, in all 7, where rounding each alone would give 6.
    long next = std::lround(pen);
    advances[g] = int(next - placed);
    placed = next;
  }
}

// Kept per thread by ScriptShape so that repeated calls reuse the storage. The text properties are
// filled because fill_glyphs takes them, but they are not handed out.
struct shape_scratch {
  std::vector<DWRITE_SHAPING_TEXT_PROPERTIES> text_properties;
  std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES> glyph_properties;
};

}  // namespace

HRESULT ScriptShape(HDC hdc, SCRIPT_CACHE* cache_handle, const WCHAR* text, int length, int max_glyphs,
                    SCRIPT_ANALYSIS* analysis, WORD* glyphs, WORD* clusters, SCRIPT_VISATTR* attributes,
                    int* glyph_count) {
  if (!cache_handle || !text || length <= 0 || max_glyphs <= 0 || !analysis || !glyphs || !clusters || !attributes ||
      !glyph_count)
    return E_INVALIDARG;
  script_cache* cache = nullptr;
  if (HRESULT hr = winapi::usp10::cache_for(hdc, cache_handle, cache); FAILED(hr)) return hr;
  winapi::dwrite::shaping_request r;
  r.text = text;
  r.length = UINT32(length);
  r.face = winapi::dwrite::face_of(cache->face.get());
  r.right_to_left = analysis->fRTL;
  // fNoGlyphIndex, which ScriptItemize sets for units that show nothing, becomes DirectWrite's
  // no-visual shaping here.
  r.analysis = {WORD(analysis->eScript),
                analysis->fNoGlyphIndex ? DWRITE_SCRIPT_SHAPES_NO_VISUAL : DWRITE_SCRIPT_SHAPES_DEFAULT};
  if (!r.face) return E_FAIL;
  winapi::dwrite::analysis_lease lease;
  hb_buffer_t* shaped = winapi::dwrite::shape_run(r, *lease);
  if (!shaped) return E_FAIL;
  unsigned count = winapi::dwrite::hb_buffer_get_length(shaped);
  // Checked before any output array is written, so a caller can retry with larger arrays.
  if (count > unsigned(max_glyphs)) return E_OUTOFMEMORY;
  thread_local shape_scratch s;
  s.text_properties.resize(size_t(length));
  // At least one element, so that data() points at real storage even when shaping gives no glyphs.
  s.glyph_properties.resize(std::max(count, 1u));
  winapi::dwrite::fill_glyphs(shaped, r, clusters, s.text_properties.data(), glyphs, s.glyph_properties.data());
  const hb_glyph_position_t* positions = winapi::dwrite::hb_buffer_get_glyph_positions(shaped, &count);
  for (unsigned g = 0; g < count; ++g) attributes[g] = visual_attributes(s.glyph_properties[g], positions[g]);
  // Glyphs and positions are copied as a pair: entry g of one belongs to entry g of the other,
  // which ScriptPlace relies on.
  cache->glyphs.assign(glyphs, glyphs + count);
  cache->positions.assign(positions, positions + count);
  // All four arrays are reversed together, so an index still names the same glyph in each and the
  // cache matches what the caller receives.
  if (analysis->fRTL) {
    std::reverse(glyphs, glyphs + count);
    std::reverse(attributes, attributes + count);
    std::reverse(cache->glyphs.begin(), cache->glyphs.end());
    std::reverse(cache->positions.begin(), cache->positions.end());
    // Cluster entries are glyph indices, so they are mirrored but keep their order by text unit:
    // with 5 glyphs, index 0 becomes 4 and index 3 becomes 1.
    for (int i = 0; i < length; ++i) clusters[i] = WORD(count - 1 - clusters[i]);
  }
  *glyph_count = int(count);
  return S_OK;
}

HRESULT ScriptPlace(HDC hdc, SCRIPT_CACHE* cache_handle, const WORD* glyphs, int glyph_count,
                    const SCRIPT_VISATTR*, SCRIPT_ANALYSIS* analysis, int* advances, GOFFSET* offsets, ABC* abc) {
  if (!cache_handle || !glyphs || glyph_count <= 0 || !analysis || !advances) return E_INVALIDARG;
  script_cache* cache = nullptr;
  if (HRESULT hr = winapi::usp10::cache_for(hdc, cache_handle, cache); FAILED(hr)) return hr;
  winapi::dwrite::font_face* face = winapi::dwrite::face_of(cache->face.get());
  // units_per_em is the divisor of the scale below, so zero is refused first.
  if (!face || !face->units_per_em()) return E_FAIL;
  const size_t count = size_t(glyph_count);
  // The shaped positions are used only if the count and every glyph id equal the last run shaped
  // through this cache. Other glyphs get hinted advances and no offsets.
  bool shaped = cache->glyphs.size() == count && std::equal(glyphs, glyphs + count, cache->glyphs.begin());
  // Pixels per font unit: 16 pixels over 2048 units make an advance of 1024 units 8 pixels.
  double scale = double(cache->em_pixels) / face->units_per_em();
  if (shaped) {
    whole_pixel_advances(cache->positions, scale, advances);
  } else {
    thread_local std::vector<int32_t> hinted;
    hinted.resize(count);
    face->hinted_advances(glyphs, UINT32(count), cache->em_pixels, hinted.data());
    std::copy(hinted.begin(), hinted.end(), advances);
  }
  // An offset runs along the run (leftwards in a right-to-left one) and upwards; HarfBuzz's
  // runs rightwards.
  const double along = analysis->fRTL ? -scale : scale;
  // Offsets are optional: a null array ends the loop at once. In a right-to-left run a positive
  // x_offset comes out negative, while y keeps its sign.
  for (size_t g = 0; offsets && g < count; ++g)
    offsets[g] = shaped ? GOFFSET{LONG(std::lround(cache->positions[g].x_offset * along)),
                                  LONG(std::lround(cache->positions[g].y_offset * scale))}
                        : GOFFSET{0, 0};
  // The run's whole width goes into abcB, with abcA and abcC 0. The sum is held at 0 or above
  // because abcB is unsigned and a negative total would wrap.
  if (abc) {
    long long total = 0;
    for (size_t g = 0; g < count; ++g) total += advances[g];
    *abc = ABC{0, UINT(std::max(0LL, total)), 0};
  }
  return S_OK;
}

HRESULT ScriptFreeCache(SCRIPT_CACHE* cache_handle) {
  if (!cache_handle) return E_INVALIDARG;
  // Deleting through the real type releases the face and both vectors. An empty handle is fine,
  // and clearing it makes a second call harmless and lets cache_for start anew.
  delete static_cast<script_cache*>(*cache_handle);
  *cache_handle = nullptr;
  return S_OK;
}
