// The Direct2D back end's text analysis of one paragraph, in three steps around one record:
// gathering reads the block, its nodes, their styles and fonts into the record (the main
// thread's part); computing itemizes the text (bidi levels, scripts, break opportunities, font
// fallback) and shapes its runs through the DirectWrite text analyzer, reading nothing but the
// record and the fonts' own data, so that any thread can do it; delivering moves the results
// into the paragraph's text flow. The record is the analyzer's source and sink.
#pragma once

#include <dwrite.h>

#include <atomic>

#include "html/dom/node.h"
#include "html/layout/text_analysis.h"
#include "html/layout/text_flow.h"
#include "platform/windows/d2d/text_worker.h"
#include "tool/record_blocks.h"
#include "tool/text/string.h"

namespace html {
class element;
class view;
}  // namespace html

namespace d2d {

struct shaped_glyphs;

// Records come in blocks of many: a page gathers thousands of paragraphs at once.
class text_analysis final : public html::tflow::text_analysis,
                            public IDWriteTextAnalysisSource,
                            public IDWriteTextAnalysisSink,
                            public tool::in_record_blocks<text_analysis> {
public:
  enum class outcome {
    done,
    // An analysis failed: the flow gets the text and no runs.
    failed,
    // A character lacks a glyph in its run's font and fonts may not be looked for here.
    needs_fonts,
  };

  text_analysis(html::view* v, html::element* block);
  html::element* block() const { return block_; }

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

  // Main thread: the text, its runs with their fonts and what computing needs of their nodes
  // and styles (text_gather.cpp). The block's language is asked of it unless given.
  void gather(tool::slice<html::node_handle> nodes, const tool::ustring* block_language = nullptr);
  // The same for a span of the block's preformatted text, the pieces of its text nodes in order.
  void gather_span(tool::slice<html::tflow::text_span_piece> pieces);
  // The block's language as gathered.
  const tool::ustring& language() const { return language_; }
  // Whether computing may run on another thread: every run's font has its face.
  bool computes_anywhere() const { return computes_anywhere_; }
  // Itemizes and shapes the gathered text. Without find_fonts a character missing from its
  // run's font stops it with needs_fonts, as finding a fallback font reads shared state.
  outcome compute(IDWriteTextAnalyzer* analyzer, bool find_fonts);
  // The units computed by every record of the process so far: what an edit costs the analysis.
  static uint64_t units_computed();
  // Main thread: moves the results into the flow; false unless computing was done.
  bool deliver(html::tflow::text_flow& flow, outcome result);

  // Written under the worker's lock; computed is stored last, after the results, so that the
  // owner may read them once it sees computed without taking the lock.
  std::atomic<text_worker::state> worker_state = text_worker::state::claimed;
  size_t worker_index = 0;
  outcome worker_outcome = outcome::failed;

  struct glyph_buffers;

private:
  // What computing reads of a run as gathering made it: the pieces split from it later
  // take the same.
  struct run_origin {
    uint32_t start = 0;
    // 0 for the block's language, else one more than its place in locales_; -1 for a run
    // without a node.
    int32_t locale = -1;
    // Into features_.
    uint32_t first_feature = 0;
    uint32_t feature_count = 0;
    // The run has an element (its node's or its parent) and that a style.
    bool element = false;
    bool styled = false;
    // A nowrap or pre span of its own: no breaks inside it.
    bool keeps_breaks_out = false;
    bool gdi_placements = false;
  };

  // The origins of the gathered runs: the two most paragraphs have live in the record, more in
  // an array of their own.
  struct origin_list {
    run_origin few[2];
    tool::array<run_origin> many;
    uint32_t count = 0;

    size_t length() const { return count; }
    const run_origin* begin() const { return count <= 2 ? few : many.data(); }
    const run_origin* end() const { return begin() + count; }
    const run_origin& operator[](size_t i) const { return begin()[i]; }
    void push(const run_origin& o) {
      if (count < 2) {
        few[count] = o;
      } else {
        if (count == 2) many.append(few, 2);
        many.push(o);
      }
      ++count;
    }
  };

  // Gathering steps (text_gather.cpp). Around the collecting: the block's language and direction
  // before, the text and what computing reads of each run after.
  const html::style* begin_gathering(const tool::ustring* block_language);
  void end_gathering(const html::style* block_style);
  void collect(tool::slice<html::node_handle> nodes, const html::style* block_style);
  void gather_run(html::tflow::text_run& run, const html::style* block_style);
  // The language of a run's node. Nested inline elements without a language of their own
  // take their parent's, so a deep chain is read once instead of once per level.
  const tool::ustring& lang_of(html::node* n);

  // Itemizing steps (text_itemize.cpp).
  outcome itemize(IDWriteTextAnalyzer* analyzer, bool find_fonts);
  // The break conditions into break_flags, taken from the thread's store for a paragraph seen
  // before; false when the analysis fails.
  bool analyze_breaks(IDWriteTextAnalyzer* analyzer);
  // The bidi levels, asked of the analyzer unless the text cannot change them; false when the
  // analysis fails.
  bool analyze_bidi(IDWriteTextAnalyzer* analyzer);
  void suppress_breaks(const html::tflow::text_run& run);
  // False when a fallback font is needed and find_fonts is not set.
  bool apply_fallback(int32_t run_index, bool find_fonts);
  // Gives every piece of the range the font; the runs are split at the range's edges.
  void set_range_font(uint32_t start, uint32_t end, gool::font* f);
  // The runs in text order.
  void order_runs();
  // The origin of the run at the index of runs.
  const run_origin& origin_of(int32_t index) const;
  // Calls f on each run piece of the range, after splitting the runs at its edges.
  template <class F>
  void for_each_piece(uint32_t position, uint32_t length, F f);
  const tool::ustring& locale_of(const run_origin& o) const;

  // Shaping steps (text_shaping.cpp).
  void shape_runs(IDWriteTextAnalyzer* analyzer);
  void shape_run(IDWriteTextAnalyzer* analyzer, html::tflow::text_run& run, const run_origin& o, uint32_t& counter);
  // Puts glyphs shaped before for the same key in the buffers as the run's.
  void take_shaped(const shaped_glyphs& kept, html::tflow::text_run& run, uint32_t& counter);
  // Grows the glyph buffers to hold need entries.
  void grow_glyph_arrays(size_t need);

  html::element* block_;
  html::element* lang_element_ = nullptr;
  tool::ustring lang_;
  tool::ustring language_;
  tool::array<char16_t> units_;
  origin_list origins_;
  // The languages of the runs other than the block's, each once where runs of one follow each
  // other; the texts handed to the analyzer stay alive with the record.
  tool::array<tool::ustring> locales_;
  tool::array<DWRITE_FONT_FEATURE> features_;
  float pixels_per_dip_ = 1.0f;
  bool computes_anywhere_ = true;
  // The results, in the flow's layout.
  tool::array<html::tflow::text_run> ordered_runs_;
  tool::array<uint16_t> cluster_map_;
  tool::array<uint16_t> glyph_ids_;
  tool::array<html::tflow::glyph_offset> glyph_offsets_;
  tool::array<float> advances_;
  tool::array<float> natural_advances_;
  // The origin of each ordered run; empty when the runs kept their gathered order.
  tool::array<uint32_t> ordered_origins_;
  // Where shape_runs puts the glyphs before they move into the record (text_shaping.cpp).
  glyph_buffers* glyphs_ = nullptr;
};

// The calling thread's analyzer of the factory, made once; null when none can be made.
IDWriteTextAnalyzer* thread_text_analyzer(IDWriteFactory* factory);

// Fills the paragraph's text flow; false when no analyzer can be had or itemizing fails.
bool analyze_text_flow(html::view* v, html::element* block, html::tflow::text_flow& flow,
                       tool::slice<html::node_handle> nodes);
// Fills the flow with the analysis of a span of the paragraph's preformatted text alone.
bool analyze_text_span(html::view* v, html::element* block, html::tflow::text_flow& flow,
                       tool::slice<html::tflow::text_span_piece> pieces);

}  // namespace d2d
