// The Direct2D back end's text analysis of one paragraph, in three steps around one record:
// gathering reads the block, its nodes, their styles and fonts into the record (the main
// thread's part); computing assembles the text from the gathered pieces (collapsing white
// space into runs), itemizes it (bidi levels, scripts, break opportunities, font fallback) and
// shapes its runs through the DirectWrite text analyzer, reading nothing but the record and
// the fonts' own data, so that any thread can do it; delivering moves the results into the
// paragraph's text flow. The record is the analyzer's source and sink.
#pragma once

#include <dwrite.h>

#include <atomic>

#include "html/dom/node.h"
#include "html/layout/text_analysis.h"
#include "html/layout/text_flow.h"
#include "platform/windows/d2d/text_worker.h"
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

  enum class outcome {
    done,
    // An analysis failed: the flow gets the text and no runs.
    failed,
    // A character lacks a glyph in its run's font and fonts may not be looked for here.
    needs_fonts,
  };

  text_analysis(html::view* v, html::element* block);
  html::element* block() const { return block_; }

  // Records live in blocks of many (text_record_memory.cpp).
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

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

  // Main thread: the text's pieces, the fonts of their runs and what computing needs of their
  // nodes and styles (text_gather.cpp). The block's language is asked of it unless given.
  void gather(tool::slice<html::node_handle> nodes, const tool::ustring* block_language = nullptr);
  // Any thread, after gathering: the text with its white space collapsed or kept, and its runs;
  // computing does it first unless done (a paragraph with marked text is assembled while it is
  // gathered, as its runs take styles of their own).
  void assemble();
  // The units gathered, before white space collapses; known on the gathering thread.
  uint32_t gathered_units() const { return gathered_count_; }
  void add_run(html::node* n, uint32_t start, uint32_t length, int32_t node_offset, uint64_t mark) override;
  // The block's language as gathered.
  const tool::ustring& language() const { return language_; }
  // Whether computing may run on another thread: every run's font has its face.
  bool computes_anywhere() const { return computes_anywhere_; }
  // Itemizes and shapes the gathered text. Without find_fonts a character missing from its
  // run's font stops it with needs_fonts, as finding a fallback font reads shared state.
  outcome compute(IDWriteTextAnalyzer* analyzer, bool find_fonts);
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

  // The two entries most paragraphs have (of runs gathered, of pieces) live in the record,
  // more in an array of their own.
  template <class T>
  struct few_list {
    T few[2];
    tool::array<T> many;
    uint32_t count = 0;

    size_t length() const { return count; }
    T* begin() { return count <= 2 ? few : many.data(); }
    const T* begin() const { return count <= 2 ? few : many.data(); }
    T* end() { return begin() + count; }
    const T* end() const { return begin() + count; }
    T& operator[](size_t i) { return begin()[i]; }
    const T& operator[](size_t i) const { return begin()[i]; }
    // A fresh entry at the end.
    T& add() {
      if (count < 2) return few[count++];
      if (count == 2) {
        many.push(std::move(few[0]));
        many.push(std::move(few[1]));
      }
      many.push(T());
      ++count;
      return many.last();
    }
    void push(const T& o) { add() = o; }
  };

  // A piece of the text as the walk hands it out: its units in gathered_units_ (none for a
  // placeholder) and its marks in gathered_marks_ (or none), with the run and origin that the
  // runs made of it start from.
  struct gathered_piece {
    html::node* node = nullptr;
    uint32_t start = 0, length = 0;
    int32_t first_mark = -1;
    bool placeholder = false, takes_room = false;
    // Holds the node and font for whichever thread assembles the runs, and hands them to the
    // first run made of the piece; the runs after it copy that run's.
    html::tflow::text_run run;
    int32_t first_run = -1;
    run_origin origin;
  };

  // Gathering steps (text_gather.cpp).
  void collect(tool::slice<html::node_handle> nodes);
  run_origin gather_run(html::tflow::text_run& run, const html::style* block_style);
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
  void split_long_runs();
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
  few_list<gathered_piece> pieces_;
  tool::array<char16_t> gathered_units_;
  tool::array<uint64_t> gathered_marks_;
  uint32_t gathered_count_ = 0;
  // The piece of a paragraph of one blank text node, which shows as a zero-width space when
  // its white space collapses to nothing; -1 for others.
  int32_t blank_piece_ = -1;
  // While runs are assembled from the pieces' runs (no marked text): the piece being appended.
  bool from_pieces_ = false;
  int32_t assembling_ = 0;
  bool collapses_ = true;
  bool assembled_ = false;
  few_list<run_origin> origins_;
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

}  // namespace d2d
