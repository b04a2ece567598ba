// The analysis record as the analyzer's source and sink, its delivery into the flow, and the
// operation that runs the three steps. Each sink call sets its attribute on the run pieces of
// its range, splitting runs at the edges.
#include "platform/windows/d2d/text_analysis.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "html/dom/element.h"
#include "html/style/style.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/text_prefetch.h"

namespace d2d {

// Carries one paragraph from gathered text to finished glyph runs. The two entry functions at the
// end make a record, gather into it, compute and deliver, unless a record prepared ahead can be
// delivered at once. While computing, the DirectWrite analyzer reads text and locale from the
// record through the Get methods and writes its findings back through the Set methods, which split
// and mark the runs. Delivery moves the arrays out, so a record is delivered once.
text_analysis::text_analysis(html::view* v, html::element* block) : html::tflow::text_analysis(v), block_(block) {}

HRESULT text_analysis::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  // Both interfaces derive from IUnknown, so that question is always answered with the source's
  // pointer: COM compares objects by it.
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDWriteTextAnalysisSource)) {
    *out = static_cast<IDWriteTextAnalysisSource*>(this);
  } else if (IsEqualIID(id, IID_IDWriteTextAnalysisSink)) {
    *out = static_cast<IDWriteTextAnalysisSink*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

HRESULT text_analysis::GetTextAtPosition(UINT32 position, const WCHAR** out, UINT32* length) {
  // At or past the end the answer is null and 0, which tells the analyzer that the text is over.
  // In a text of 10 units, position 3 gives the 7 units from there on.
  bool inside = position < text_length;
  *out = inside ? text + position : nullptr;
  *length = inside ? text_length - position : 0;
  return S_OK;
}

HRESULT text_analysis::GetTextBeforePosition(UINT32 position, const WCHAR** out, UINT32* length) {
  // Position 0 has nothing before it, while the position just past the last unit is valid here.
  // The block starts at the text's start and is position units long, so it ends right before the
  // position.
  bool inside = position > 0 && position <= text_length;
  *out = inside ? text : nullptr;
  *length = inside ? position : 0;
  return S_OK;
}

DWRITE_READING_DIRECTION text_analysis::GetParagraphReadingDirection() {
  return direction == 1 ? DWRITE_READING_DIRECTION_RIGHT_TO_LEFT : DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
}

HRESULT text_analysis::GetLocaleName(UINT32 position, UINT32* length, const WCHAR** locale) {
  int32_t i = seek_run(position);
  // A run without a node has locale -1, which locale_of cannot take; it gets the empty answer.
  if (i < 0 || origin_of(i).locale < 0) {
    *locale = nullptr;
    *length = 0;
    return S_OK;
  }
  *locale = locale_of(origin_of(i)).c_str();
  *length = position < text_length ? text_length - position : 0;
  return S_OK;
}

HRESULT text_analysis::GetNumberSubstitution(UINT32 position, UINT32* length,
                                             IDWriteNumberSubstitution** substitution) {
  *substitution = nullptr;
  *length = position < text_length ? text_length - position : 0;
  return S_OK;
}

template <class F>
void text_analysis::for_each_piece(uint32_t position, uint32_t length, F f) {
  // A range over the whole text (as a paragraph of one script or level is reported) splits
  // nothing: every run takes it, in whatever order they lie.
  if (position == 0 && length >= text_length) {
    for (html::tflow::text_run& r : runs) f(r);
    return;
  }
  // A position without a run leaves everything as it is. Otherwise the run is cut at the position
  // first, so that units before it keep their old attribute, and take_run then hands out pieces
  // until it gives a negative index.
  if (seek_run(position) < 0) return;
  split_run_at(position);
  for (int32_t i = take_run(length); i >= 0; i = take_run(length)) f(runs[i]);
}

void text_analysis::set_range_font(uint32_t start, uint32_t end, gool::font* f) {
  // The end is exclusive: 3 to 8 covers 5 units. The subtraction is unsigned, so end must not lie
  // before start.
  for_each_piece(start, end - start, [&](html::tflow::text_run& r) { r.font = f; });
}

HRESULT text_analysis::SetScriptAnalysis(UINT32 position, UINT32 length, const DWRITE_SCRIPT_ANALYSIS* analysis) {
  if (!analysis) return E_INVALIDARG;
  bool no_visual = analysis->shapes == DWRITE_SCRIPT_SHAPES_NO_VISUAL;
  for_each_piece(position, length, [&](html::tflow::text_run& r) { r.set_script(analysis->script, no_visual); });
  return S_OK;
}

HRESULT text_analysis::SetBidiLevel(UINT32 position, UINT32 length, UINT8, UINT8 resolved_level) {
  // Only the resolved level is kept; the explicit one is ignored.
  for_each_piece(position, length, [&](html::tflow::text_run& r) { r.set_level(resolved_level); });
  return S_OK;
}

HRESULT text_analysis::SetNumberSubstitution(UINT32 position, UINT32 length, IDWriteNumberSubstitution* substitution) {
  // The run notes only whether there is a substitution, so no reference to the object is held.
  for_each_piece(position, length, [&](html::tflow::text_run& r) { r.set_number_substitution(substitution != nullptr); });
  return S_OK;
}

HRESULT text_analysis::SetLineBreakpoints(UINT32 position, UINT32 length, const DWRITE_LINE_BREAKPOINT* breakpoints) {
  if (!breakpoints) return E_INVALIDARG;
  size_t size = break_flags.length();
  // Tested before the subtraction below, which would wrap for a position past the end. With 10
  // flags, position 8 and length 5, only 2 bytes are copied.
  if (position >= size) return S_OK;
  size_t n = length < size - position ? length : size - position;
  static_assert(sizeof(DWRITE_LINE_BREAKPOINT) == 1);
  std::memcpy(break_flags.data() + position, breakpoints, n);
  return S_OK;
}

const text_analysis::run_origin& text_analysis::origin_of(int32_t index) const {
  // Relies on gathered runs keeping their index when split, with the new pieces placed after them.
  // A negative index turns huge here and then reads outside runs, so callers test it first.
  if (size_t(index) < origins_.length()) return origins_[index];
  // A piece split off later starts inside its origin, after the origin's start.
  uint32_t position = runs[index].start;
  const run_origin* end = origins_.end();
  // The origins must be sorted by start. With origins at 0, 5 and 9, a piece starting at 7 finds
  // the one at 9, and the entry before it, at 5, is its origin.
  const run_origin* after =
      std::upper_bound(origins_.begin(), end, position, [](uint32_t p, const run_origin& o) { return p < o.start; });
  return after == origins_.begin() ? origins_[0] : after[-1];
}

const tool::ustring& text_analysis::locale_of(const run_origin& o) const {
  // Locale 1 is locales_[0]. The caller has ruled out -1.
  return o.locale == 0 ? language_ : locales_[o.locale - 1];
}

namespace {
std::atomic<uint64_t> analysis_units_computed{0};
}  // namespace

uint64_t text_analysis::units_computed() { return analysis_units_computed.load(std::memory_order_relaxed); }

text_analysis::outcome text_analysis::compute(IDWriteTextAnalyzer* analyzer, bool find_fonts) {
  if (text_length == 0) return outcome::done;
  // Counted before itemizing, so an attempt that ends in failed or needs_fonts counts too. Relaxed
  // order is enough, as no other data depends on the counter.
  analysis_units_computed.fetch_add(text_length, std::memory_order_relaxed);
  outcome o = itemize(analyzer, find_fonts);
  if (o == outcome::done) shape_runs(analyzer);
  return o;
}

bool text_analysis::deliver(html::tflow::text_flow& flow, outcome result) {
  // The text moves even when computing failed, while the old runs and flags are cleared so that
  // none of them can refer to the new text.
  flow.text = std::move(units_);
  flow.runs.clear();
  flow.char_flags.clear();
  if (result != outcome::done) return false;
  flow.char_flags = std::move(break_flags);
  flow.runs = std::move(ordered_runs_);
  flow.cluster_map = std::move(cluster_map_);
  // An atomic inline element's one glyph is as wide as its margin box, which its layout tells.
  html::view* v = get_view();
  // Such an element is a run of one zero unit with one glyph. Its width is asked of the view, so
  // it is filled in here and not in compute, and before the advance arrays move into the flow.
  for (const html::tflow::text_run& r : flow.runs)
    if (r.glyph_count == 1 && r.length == 1 && flow.text[r.start] == 0)
      if (html::element* e = r.element())
        advances_[r.first_glyph] = natural_advances_[r.first_glyph] = html::tflow::margin_box_width(v, e);
  flow.glyph_data = std::move(glyph_ids_);
  flow.glyph_offsets = std::move(glyph_offsets_);
  flow.advances = std::move(advances_);
  flow.natural_advances = std::move(natural_advances_);
  return true;
}

// Making an analyzer for each paragraph costs a short paragraph more than part of its analysis.
// The factory is held with it, so that its address names no other factory while kept.
IDWriteTextAnalyzer* thread_text_analyzer(IDWriteFactory* factory) {
  struct kept_analyzer {
    com::asset<IDWriteFactory> factory;
    com::asset<IDWriteTextAnalyzer> analyzer;
  };
  thread_local kept_analyzer kept;
  // One pair is kept per thread, so a thread that alternates between two factories makes an
  // analyzer at each change.
  if (kept.factory.ptr() != factory || !kept.analyzer) {
    com::asset<IDWriteTextAnalyzer> made;
    // On failure the kept pair stays untouched, and the next call tries again.
    if (FAILED(factory->CreateTextAnalyzer(made.target())) || !made) return nullptr;
    // adopt takes over a reference without adding one, so it is added here and the caller's own
    // stays intact.
    factory->AddRef();
    kept.factory = com::asset<IDWriteFactory>::adopt(factory);
    kept.analyzer = std::move(made);
  }
  return kept.analyzer.ptr();
}

namespace {

// The main thread's analyzer of the application's factory; null without one.
IDWriteTextAnalyzer* application_text_analyzer() {
  mswin::application* app = mswin::application::instance();
  // The type test must precede the cast, since the running application may be of another type.
  if (!app || !app->is_of_type(application::type_id())) return nullptr;
  IDWriteFactory* factory = static_cast<application*>(app)->write_factory();
  return factory ? thread_text_analyzer(factory) : nullptr;
}

}  // namespace

bool analyze_text_flow(html::view* v, html::element* block, html::tflow::text_flow& flow,
                       tool::slice<html::node_handle> nodes) {
  // A record taken from the prefetch is delivered as done without being computed again, and needs
  // no analyzer on this path.
  if (tool::handle<text_analysis> ahead = text_prefetch::take(v, block, nodes))
    return ahead->deliver(flow, text_analysis::outcome::done);
  IDWriteTextAnalyzer* analyzer = application_text_analyzer();
  if (!analyzer) return false;
  tool::handle<text_analysis> analysis(new text_analysis(v, block));
  analysis->gather(nodes);
  // Fonts may be looked for here, so a missing character leads to a fallback search instead of
  // needs_fonts.
  return analysis->deliver(flow, analysis->compute(analyzer, true));
}

bool analyze_text_span(html::view* v, html::element* block, html::tflow::text_flow& flow,
                       tool::slice<html::tflow::text_span_piece> pieces) {
  // Spans do not ask the prefetch: each call gathers and computes anew. Without an analyzer the
  // flow is left as it was.
  IDWriteTextAnalyzer* analyzer = application_text_analyzer();
  if (!analyzer) return false;
  tool::handle<text_analysis> analysis(new text_analysis(v, block));
  analysis->gather_span(pieces);
  return analysis->deliver(flow, analysis->compute(analyzer, true));
}

}  // namespace d2d
