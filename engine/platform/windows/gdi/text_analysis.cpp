// The analysis record's device context and script cache, and the operation that itemizes and
// shapes one paragraph with it.
#include "platform/windows/gdi/text_analysis.h"

namespace gdi {

text_analysis::text_analysis(html::view* v, html::element* block)
    : html::tflow::text_analysis(v), block_(block), dc_(CreateCompatibleDC(nullptr)) {}

text_analysis::~text_analysis() {
  ScriptFreeCache(&cache_);
  if (previous_) SelectObject(dc_, previous_);
  if (dc_) DeleteDC(dc_);
}

bool analyze_text_flow(html::view* v, html::element* block, html::tflow::text_flow& flow,
                       tool::slice<html::node_handle> nodes) {
  tool::handle<text_analysis> analysis(new text_analysis(v, block));
  if (!analysis->itemize(flow, nodes)) return false;
  analysis->shape_runs(flow);
  return true;
}

}  // namespace gdi
