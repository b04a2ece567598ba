// The print view of the Direct2D back end: paragraphs analysed through DirectWrite.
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
};

}  // namespace d2d
