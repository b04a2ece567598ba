// The print view of the GDI+ back end: paragraphs analysed through Uniscribe.
#pragma once

#include "html/view/print_view.h"

namespace gdi {

class print_view : public html::print_view {
public:
  using html::print_view::print_view;

  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                         tool::slice<tool::handle<html::node>> nodes) override;
};

}  // namespace gdi
