// A serving view that shapes its paragraphs as a window does, so that text and inline elements
// have boxes.
#pragma once

#include "platform/windows/d2d/text_analysis.h"
#include "xdomjs/script_view_fixture.h"

namespace script_test {

class shaping_view : public serving_view {
public:
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) override {
    return d2d::analyze_text_flow(this, block, flow, nodes);
  }
  bool analyze_text_span(html::element* block, html::tflow::text_flow& flow,
                         tool::slice<html::tflow::text_span_piece> pieces) override {
    return d2d::analyze_text_span(this, block, flow, pieces);
  }
};

}  // namespace script_test
