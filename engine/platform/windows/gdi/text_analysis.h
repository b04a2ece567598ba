// The GDI+ back end's text analysis of one paragraph through Uniscribe on a memory device
// context: itemizing collects the text into runs, sets their scripts and levels, break
// conditions and fallback fonts, and moves them into the paragraph's text flow; shaping fills
// the flow's cluster map, glyphs, advances and offsets. The flow comes out as Direct2D's does.
#pragma once

#include <windows.h>

#include <usp10.h>

#include "html/dom/node.h"
#include "html/layout/text_analysis.h"
#include "html/layout/text_flow.h"
#include "tool/containers/array.h"

namespace html {
class element;
class view;
}  // namespace html

namespace gdi {

class text_analysis final : public html::tflow::text_analysis {
public:
  // The record holds its memory device context from here to its end.
  text_analysis(html::view* v, html::element* block);
  ~text_analysis() override;
  text_analysis(const text_analysis&) = delete;
  text_analysis& operator=(const text_analysis&) = delete;

  // The text, runs and break conditions into the flow; false when Uniscribe fails, the flow
  // keeping what it had.
  bool itemize(html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes);
  // The flow's runs into glyphs; a run that cannot be shaped keeps none.
  void shape_runs(html::tflow::text_flow& flow);

private:
  // Itemizing steps (text_itemize.cpp).
  void collect(tool::slice<html::node_handle> nodes, const html::style* block_style);
  void apply_items();
  void analyze_breaks(const SCRIPT_ITEM& item, uint32_t end);
  void suppress_breaks(const html::tflow::text_run& run);
  void apply_fallback(int32_t run_index);
  void set_range_font(uint32_t start, uint32_t end, gool::font* f);
  void move_into(html::tflow::text_flow& flow);

  // Shaping steps (text_shaping.cpp).
  void shape_run(html::tflow::text_flow& flow, html::tflow::text_run& run, uint32_t& counter);
  // Selects the font's GDI font; false when it has none.
  bool select(gool::font* f);

  html::element* block_;
  const html::style* block_style_ = nullptr;
  tool::ustring language_;
  tool::array<char16_t> units_;
  HDC dc_ = nullptr;
  SCRIPT_CACHE cache_ = nullptr;
  tool::handle<gool::font> selected_;
  HGDIOBJ previous_ = nullptr;
  tool::array<SCRIPT_ITEM> items_;
  SCRIPT_CONTROL control_{};
  SCRIPT_STATE state_{};
  // Shaping's buffers, kept from run to run.
  tool::array<SCRIPT_VISATTR> attributes_;
  tool::array<int> placed_advances_;
  tool::array<GOFFSET> placed_offsets_;
};

// Fills the paragraph's text flow; false when itemizing fails.
bool analyze_text_flow(html::view* v, html::element* block, html::tflow::text_flow& flow,
                       tool::slice<html::node_handle> nodes);

}  // namespace gdi
