// The text analyzer object: the three analyses, and glyphs with their placements. It keeps
// the last run it shaped, so that the placements of those glyphs use the positions shaping
// gave them, even when the placements are asked for with other features (or none).
#include <cmath>
#include <mutex>

#include "com/object.h"
#include "dwrite/font_metrics.h"
#include "dwrite/glyph_placements.h"
#include "dwrite/text_analysis.h"

namespace winapi::dwrite {
namespace {

// Hands the script, bidi and line break analyses on to free functions, and turns the long argument
// lists of the glyph calls into one shaping_request that is checked the same way for each.
// GetGlyphs shapes the run, fills the caller's arrays and then stores the run in last_. Both
// placement methods differ only in their scale and end in place, which takes the stored positions
// when request and glyphs match and otherwise works them out, so no earlier GetGlyphs call is
// required. Callers on different threads share last_, which lock_ guards.
class text_analyzer final : public com::object<IDWriteTextAnalyzer, IID_IDWriteTextAnalyzer> {
 public:
  HRESULT STDMETHODCALLTYPE AnalyzeScript(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                                          IDWriteTextAnalysisSink* sink) override {
    return analyze_script(source, position, length, sink);
  }
  HRESULT STDMETHODCALLTYPE AnalyzeBidi(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                                        IDWriteTextAnalysisSink* sink) override {
    return analyze_bidi(source, position, length, sink);
  }
  HRESULT STDMETHODCALLTYPE AnalyzeLineBreakpoints(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                                                   IDWriteTextAnalysisSink* sink) override {
    return analyze_line_breakpoints(source, position, length, sink);
  }

  HRESULT STDMETHODCALLTYPE GetGlyphs(const WCHAR* text, UINT32 length, IDWriteFontFace* face, BOOL sideways,
                                      BOOL right_to_left, const DWRITE_SCRIPT_ANALYSIS* analysis, const WCHAR* locale,
                                      IDWriteNumberSubstitution*, const DWRITE_TYPOGRAPHIC_FEATURES** features,
                                      const UINT32* feature_range_lengths, UINT32 feature_ranges,
                                      UINT32 max_glyph_count, UINT16* cluster_map,
                                      DWRITE_SHAPING_TEXT_PROPERTIES* text_properties, UINT16* glyphs,
                                      DWRITE_SHAPING_GLYPH_PROPERTIES* glyph_properties,
                                      UINT32* actual_glyph_count) override {
    if (!actual_glyph_count) return E_INVALIDARG;
    *actual_glyph_count = 0;
    shaping_request r =
        request(text, length, face, sideways, right_to_left, analysis, locale, features, feature_range_lengths,
                feature_ranges);
    // Checked before the length, so bad arguments are reported even for empty text; a valid empty
    // run succeeds with a count of zero and needs no arrays.
    HRESULT hr = check(r, analysis);
    if (FAILED(hr) || !length) return hr;
    // With max_glyph_count 0 the glyph arrays may be null, which lets a caller ask for the count
    // alone; the cluster map and text properties are still required.
    if (!cluster_map || !text_properties || (max_glyph_count && (!glyphs || !glyph_properties))) return E_INVALIDARG;
    analysis_lease buffers;
    hb_buffer_t* shaped = shape_run(r, *buffers);
    if (!shaped) return DWRITE_E_FILEFORMAT;
    UINT32 count = hb_buffer_get_length(shaped);
    // The cluster map holds 16-bit glyph indices.
    if (count > 0xFFFF) return E_INVALIDARG;
    *actual_glyph_count = count;
    // The count is already stored: with room for 4 glyphs and 6 shaped, the caller reads 6, its
    // arrays stay untouched and last_ still holds the earlier run.
    if (count > max_glyph_count) return E_NOT_SUFFICIENT_BUFFER;
    fill_glyphs(shaped, r, cluster_map, text_properties, glyphs, glyph_properties);
    // Locked only after shaping and filling, so other threads never wait for those.
    std::lock_guard<std::mutex> guard(lock_);
    last_.keep(shaped, r);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetGlyphPlacements(
      const WCHAR* text, const UINT16*, DWRITE_SHAPING_TEXT_PROPERTIES*, UINT32 length, const UINT16* glyphs,
      const DWRITE_SHAPING_GLYPH_PROPERTIES*, UINT32 glyph_count, IDWriteFontFace* face, FLOAT em_size, BOOL sideways,
      BOOL right_to_left, const DWRITE_SCRIPT_ANALYSIS* analysis, const WCHAR* locale,
      const DWRITE_TYPOGRAPHIC_FEATURES** features, const UINT32* feature_range_lengths, UINT32 feature_ranges,
      FLOAT* advances, DWRITE_GLYPH_OFFSET* offsets) override {
    shaping_request r = request(text, length, face, sideways, right_to_left, analysis, locale, features,
                                feature_range_lengths, feature_ranges);
    return place(r, analysis, glyphs, glyph_count, {em_size, 0, false}, advances, offsets);
  }

  HRESULT STDMETHODCALLTYPE GetGdiCompatibleGlyphPlacements(
      const WCHAR* text, const UINT16*, DWRITE_SHAPING_TEXT_PROPERTIES*, UINT32 length, const UINT16* glyphs,
      const DWRITE_SHAPING_GLYPH_PROPERTIES*, UINT32 glyph_count, IDWriteFontFace* face, FLOAT em_size,
      FLOAT pixels_per_dip, const DWRITE_MATRIX* transform, BOOL use_gdi_natural, BOOL sideways, BOOL right_to_left,
      const DWRITE_SCRIPT_ANALYSIS* analysis, const WCHAR* locale, const DWRITE_TYPOGRAPHIC_FEATURES** features,
      const UINT32* feature_range_lengths, UINT32 feature_ranges, FLOAT* advances,
      DWRITE_GLYPH_OFFSET* offsets) override {
    double ppem = pixels_per_em(em_size, pixels_per_dip, transform);
    // Refusing zero here leaves a scale with zero pixels per em to GetGlyphPlacements alone.
    if (!ppem) return E_INVALIDARG;
    shaping_request r = request(text, length, face, sideways, right_to_left, analysis, locale, features,
                                feature_range_lengths, feature_ranges);
    return place(r, analysis, glyphs, glyph_count, {em_size, ppem, use_gdi_natural != FALSE}, advances, offsets);
  }

 private:
  // Text, locale and features are borrowed pointers, so the request is good only as long as the
  // caller's arrays.
  static shaping_request request(const WCHAR* text, UINT32 length, IDWriteFontFace* face, BOOL sideways,
                                 BOOL right_to_left, const DWRITE_SCRIPT_ANALYSIS* analysis, const WCHAR* locale,
                                 const DWRITE_TYPOGRAPHIC_FEATURES** features, const UINT32* feature_range_lengths,
                                 UINT32 feature_ranges) {
    shaping_request r;
    r.text = text;
    r.length = length;
    r.face = face_of(face);
    r.sideways = sideways;
    r.right_to_left = right_to_left;
    if (analysis) r.analysis = *analysis;
    r.locale = locale;
    r.features = features;
    r.feature_range_lengths = feature_range_lengths;
    r.feature_ranges = feature_ranges;
    return r;
  }
  // A null analysis leaves the request's own at its default, where its absence no longer shows;
  // hence the pointer comes along.
  static HRESULT check(const shaping_request& r, const DWRITE_SCRIPT_ANALYSIS* analysis) {
    return analysis ? check_shaping_request(r) : E_INVALIDARG;
  }

  HRESULT place(const shaping_request& r, const DWRITE_SCRIPT_ANALYSIS* analysis, const UINT16* glyphs,
                UINT32 glyph_count, const placement_scale& scale, FLOAT* advances, DWRITE_GLYPH_OFFSET* offsets) {
    HRESULT hr = check(r, analysis);
    if (FAILED(hr)) return hr;
    if (glyph_count && (!glyphs || !advances || !offsets)) return E_INVALIDARG;
    // NaN compares false with everything, so the sign test alone would let it through; zero is
    // accepted.
    if (!std::isfinite(scale.em_size) || scale.em_size < 0) return E_INVALIDARG;
    analysis_lease buffers;
    {
      // The kept positions are read in place, under the lock that guards them.
      std::lock_guard<std::mutex> guard(lock_);
      // Matching and writing share one guard, or a GetGlyphs on another thread could replace the
      // run between them. The em size is no part of the match: the same glyphs asked for at 12 and
      // then 24 use one stored run.
      if (last_.matches(r, glyphs, glyph_count)) {
        write_placements(r, glyphs, glyph_count, scale, last_.positions.data(), *buffers, advances, offsets);
        return S_OK;
      }
    }
    // Reached with the lock released; the result goes to the leased buffers and not to last_, so
    // repeating such a call finds the positions again.
    find_positions(r, glyphs, glyph_count, *buffers);
    write_placements(r, glyphs, glyph_count, scale, buffers->positions.data(), *buffers, advances, offsets);
    return S_OK;
  }

  std::mutex lock_;
  // Holds a single run: after GetGlyphs for A and then B, placements for A no longer match unless
  // B's run does too.
  shaped_run last_;
};

}  // namespace

// Each analyzer has its own lock and stored run, so glyphs shaped by one find no stored positions
// in another.
IDWriteTextAnalyzer* create_text_analyzer() { return new text_analyzer; }

}  // namespace winapi::dwrite
