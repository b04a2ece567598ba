#include "platform/windows/gdi/print_view.h"

#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/glyph_runs.h"
#include "platform/windows/gdi/text_analysis.h"

namespace gdi {

bool print_view::analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                                   tool::slice<tool::handle<html::node>> nodes) {
  return gdi::analyze_text_flow(this, block, flow, nodes);
}

void print_view::draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                               gool::pointf origin, gool::argb color, const html::style* s) {
  if (run_on_page(flow, run, origin)) draw_glyph_run(this, g, flow, run, origin, color, s);
}

tool::handle<html::print_view> application::create_print_view(const html::window_params&) {
  return tool::handle<html::print_view>(new print_view(this));
}

}  // namespace gdi
