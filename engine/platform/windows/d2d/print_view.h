// The print view of the Direct2D back end: paragraphs analysed through DirectWrite, text runs
// drawn by the application's glyph-run drawing behind the page filter.
#pragma once

#include "html/view/print_view.h"

namespace d2d {

class print_view : public html::print_view {
public:
  using html::print_view::print_view;

  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                         tool::slice<tool::handle<html::node>> nodes) override;
  bool analyze_text_span(html::element* block, html::tflow::text_flow& flow,
                         tool::slice<html::tflow::text_span_piece> pieces) override;
  void draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                     gool::pointf origin, gool::argb color, const html::style* s) override;
};

}  // namespace d2d
