// The Direct2D back end's text analysis: itemizes a paragraph (bidi levels, scripts, break
// opportunities, font fallback) and shapes its runs through the DirectWrite text analyzer,
// filling the paragraph's text flow. The record is the analyzer's source and sink and lives for
// one call of analyze_text_flow.
#pragma once

#include <dwrite.h>

#include "html/dom/node.h"
#include "html/layout/text_analysis.h"
#include "html/layout/text_flow.h"
#include "tool/text/string.h"

namespace html {
class element;
class view;
}  // namespace html

namespace d2d {

struct shaped_glyphs;

class text_analysis final : public html::tflow::text_analysis,
                            public IDWriteTextAnalysisSource,
                            public IDWriteTextAnalysisSink {
public:
  // No run is longer than this many glyphs: the cluster map's offsets are 16-bit.
  static constexpr uint32_t max_run_glyphs = 65535;

  text_analysis(html::view* v, html::element* block, html::tflow::text_flow& flow);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(add_ref()); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(release()); }

  HRESULT STDMETHODCALLTYPE GetTextAtPosition(UINT32 position, const WCHAR** text, UINT32* length) override;
  HRESULT STDMETHODCALLTYPE GetTextBeforePosition(UINT32 position, const WCHAR** text, UINT32* length) override;
  DWRITE_READING_DIRECTION STDMETHODCALLTYPE GetParagraphReadingDirection() override;
  HRESULT STDMETHODCALLTYPE GetLocaleName(UINT32 position, UINT32* length, const WCHAR** locale) override;
  HRESULT STDMETHODCALLTYPE GetNumberSubstitution(UINT32 position, UINT32* length,
                                                  IDWriteNumberSubstitution** substitution) override;

  HRESULT STDMETHODCALLTYPE SetScriptAnalysis(UINT32 position, UINT32 length,
                                              const DWRITE_SCRIPT_ANALYSIS* analysis) override;
  HRESULT STDMETHODCALLTYPE SetLineBreakpoints(UINT32 position, UINT32 length,
                                               const DWRITE_LINE_BREAKPOINT* breakpoints) override;
  HRESULT STDMETHODCALLTYPE SetBidiLevel(UINT32 position, UINT32 length, UINT8 explicit_level,
                                         UINT8 resolved_level) override;
  HRESULT STDMETHODCALLTYPE SetNumberSubstitution(UINT32 position, UINT32 length,
                                                  IDWriteNumberSubstitution* substitution) override;

  // Collects the text and runs, analyses them and gives each run its font; false when an
  // analysis fails.
  bool itemize(IDWriteTextAnalyzer* analyzer, tool::slice<html::node_handle> nodes);
  // Shapes every run into the flow's glyph arrays; a run that cannot be shaped keeps no glyphs.
  void shape_runs(IDWriteTextAnalyzer* analyzer);

private:
  // Itemizing steps (text_itemize.cpp).
  void collect(tool::slice<html::node_handle> nodes);
  // The break conditions into break_flags, taken from the thread's store for a paragraph seen
  // before; false when the analysis fails.
  bool analyze_breaks(IDWriteTextAnalyzer* analyzer);
  // The bidi levels, asked of the analyzer unless the text cannot change them; false when the
  // analysis fails.
  bool analyze_bidi(IDWriteTextAnalyzer* analyzer);
  void suppress_breaks(const html::tflow::text_run& run);
  void apply_fallback(int32_t run_index);
  // Gives every piece of the range the font; the runs are split at the range's edges.
  void set_range_font(uint32_t start, uint32_t end, gool::font* f);
  void split_long_runs();
  void move_into_flow();
  // Calls f on each run piece of the range, after splitting the runs at its edges.
  template <class F>
  void for_each_piece(uint32_t position, uint32_t length, F f);

  // Shaping steps (text_shaping.cpp).
  void shape_run(IDWriteTextAnalyzer* analyzer, html::tflow::text_run& run, uint32_t& counter);
  // Puts glyphs shaped before for the same key in the flow as the run's.
  void take_shaped(const shaped_glyphs& kept, html::tflow::text_run& run, uint32_t& counter);
  // Grows the glyph buffers to hold need entries.
  void grow_glyph_arrays(size_t need);

public:
  struct glyph_buffers;

private:

  // The language of a run's node. Nested inline elements without a language of their own
  // take their parent's, so a deep chain is read once instead of once per level.
  const tool::ustring& lang_of(html::node* n);

  html::element* block_;
  html::element* lang_element_ = nullptr;
  tool::ustring lang_;
  html::tflow::text_flow& flow_;
  tool::ustring language_;
  // The locale texts handed to the analyzer stay alive until the analysis ends.
  tool::array<tool::ustring> locales_;
  // Where shape_runs puts the glyphs before they move into the flow (text_shaping.cpp).
  glyph_buffers* glyphs_ = nullptr;
};

// Fills the paragraph's text flow; false when no analyzer can be had or itemizing fails.
bool analyze_text_flow(html::view* v, html::element* block, html::tflow::text_flow& flow,
                       tool::slice<html::node_handle> nodes);

}  // namespace d2d
