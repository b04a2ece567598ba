// Shaping a paragraph's runs through Uniscribe into the flow's glyph arrays, sized once for the
// paragraph. A run that needs more glyphs than offered is shaped again with room for them; a
// right-to-left run, which Uniscribe gives in visual order, is turned to text order.
#include <algorithm>
#include <cstring>

#include "html/dom/element.h"
#include "platform/windows/gdi/font.h"
#include "platform/windows/gdi/text_analysis.h"

namespace gdi {
namespace {

uint32_t usp_estimate(uint32_t n) { return n * 3 / 2 + 16; }

}  // namespace

void text_analysis::shape_runs(html::tflow::text_flow& flow) {
  const uint32_t n = uint32_t(flow.text.length());
  flow.glyph_data.clear();
  flow.advances.clear();
  flow.glyph_offsets.clear();
  flow.cluster_map.clear();
  flow.natural_advances.clear();
  if (n == 0) return;
  text = flow.text.data();
  text_length = n;
  const size_t room = usp_estimate(n);
  flow.glyph_data.resize(room);
  flow.advances.resize(room);
  flow.glyph_offsets.resize(room);
  flow.cluster_map.resize(n);
  uint32_t counter = 0;
  for (html::tflow::text_run& run : flow.runs) {
    run.first_glyph = counter;
    run.glyph_count = 0;
    shape_run(flow, run, counter);
  }
  flow.glyph_data.resize(counter);
  flow.advances.resize(counter);
  flow.glyph_offsets.resize(counter);
  flow.natural_advances.assign(flow.advances.to_slice());
}

bool text_analysis::select(gool::font* f) {
  if (f == selected_.ptr()) return true;
  auto* own = static_cast<gdi::font*>(f);
  if (!own || !own->hfont() || !dc_) return false;
  HGDIOBJ was = SelectObject(dc_, own->hfont());
  if (!previous_) previous_ = was;
  selected_ = f;
  // The cache belongs to the font selected before.
  ScriptFreeCache(&cache_);
  return true;
}

void text_analysis::shape_run(html::tflow::text_flow& flow, html::tflow::text_run& run, uint32_t& counter) {
  html::element* e = run.element();
  if (!e || run.length == 0) return;
  auto grow = [&](size_t need) {
    if (flow.glyph_data.length() < need) flow.glyph_data.resize(need);
    if (flow.advances.length() < need) flow.advances.resize(need);
    if (flow.glyph_offsets.length() < need) flow.glyph_offsets.resize(need);
  };
  if (run.length == 1 && text[run.start] == 0) {
    grow(counter + 1);
    flow.glyph_data[counter] = 0;
    flow.glyph_offsets[counter] = {};
    flow.advances[counter] = html::tflow::margin_box_width(get_view(), e);
    flow.cluster_map[run.start] = 0;
    run.glyph_count = 1;
    ++counter;
    return;
  }
  if (!select(run.font.ptr())) return;
  uint32_t free = uint32_t(flow.glyph_data.length()) - counter;
  if (free < run.length) free = usp_estimate(run.length);
  free = std::min(free, max_run_glyphs);
  SCRIPT_ANALYSIS analysis;
  static_assert(sizeof(analysis) == sizeof(run.analysis));
  std::memcpy(&analysis, &run.analysis, sizeof(analysis));
  const WCHAR* chars = text + run.start;
  WORD* clusters = flow.cluster_map.data() + run.start;
  int count = 0;
  HRESULT hr = E_OUTOFMEMORY;
  // A short buffer is grown until the run fits or would pass what its cluster map can index.
  for (;;) {
    grow(counter + free);
    if (attributes_.length() < free) attributes_.resize(free);
    hr = ScriptShape(dc_, &cache_, chars, int(run.length), int(free), &analysis, flow.glyph_data.data() + counter,
                     clusters, attributes_.data(), &count);
    if (hr != E_OUTOFMEMORY || free == max_run_glyphs) break;
    free = std::min(usp_estimate(free), max_run_glyphs);
  }
  if (FAILED(hr) || count <= 0) return;
  // Uniscribe may mark the run as one the font cannot show.
  std::memcpy(&run.analysis, &analysis, sizeof(analysis));
  if (placed_advances_.length() < size_t(count)) {
    placed_advances_.resize(size_t(count));
    placed_offsets_.resize(size_t(count));
  }
  int* advances = placed_advances_.data();
  GOFFSET* offsets = placed_offsets_.data();
  ABC abc{};
  if (FAILED(ScriptPlace(dc_, &cache_, flow.glyph_data.data() + counter, count, attributes_.data(), &analysis,
                         advances, offsets, &abc)))
    return;
  WORD* glyphs = flow.glyph_data.data() + counter;
  if (run.is_rtl()) {
    // Glyphs in text order; each character's cluster then starts at the glyph that was last
    // of its cluster in visual order.
    std::reverse(glyphs, glyphs + count);
    std::reverse(advances, advances + count);
    std::reverse(offsets, offsets + count);
    for (uint32_t i = 0; i < run.length; ++i) clusters[i] = WORD(count - 1 - clusters[i]);
  }
  const bool no_visual = run.is_no_visual();
  for (int g = 0; g < count; ++g) {
    flow.advances[counter + g] = no_visual ? 0.0f : float(advances[g]);
    flow.glyph_offsets[counter + g] = {float(offsets[g].du), float(offsets[g].dv)};
  }
  run.glyph_count = count;
  counter += uint32_t(count);
}

}  // namespace gdi
