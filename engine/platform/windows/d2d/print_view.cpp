/*
 * Forwards the print view's two paragraph analyses to the namespace's free functions, passing the
 * view itself, and lets the application create such views.
 */
#include "platform/windows/d2d/print_view.h"

#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/text_analysis.h"

namespace d2d {

bool print_view::analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                                   tool::slice<tool::handle<html::node>> nodes) {
  // Without the d2d:: qualifier the name would find this three-parameter member, and the
  // four-argument call would not compile.
  return d2d::analyze_text_flow(this, block, flow, nodes);
}

bool print_view::analyze_text_span(html::element* block, html::tflow::text_flow& flow,
                                   tool::slice<html::tflow::text_span_piece> pieces) {
  return d2d::analyze_text_span(this, block, flow, pieces);
}

tool::handle<html::print_view> application::create_print_view(const html::window_params&) {
  return tool::handle<html::print_view>(new print_view(this));
}

}  // namespace d2d
