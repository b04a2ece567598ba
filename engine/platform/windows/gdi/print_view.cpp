/*
 * Routes a print view's paragraphs through the same Uniscribe analysis that the GDI+ windows use,
 * and lets the application create such views, whatever window parameters it is given.
 */
#include "platform/windows/gdi/print_view.h"

#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/text_analysis.h"

namespace gdi {

bool print_view::analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                                   tool::slice<tool::handle<html::node>> nodes) {
  return gdi::analyze_text_flow(this, block, flow, nodes);
}

tool::handle<html::print_view> application::create_print_view(const html::window_params&) {
  return tool::handle<html::print_view>(new print_view(this));
}

}  // namespace gdi
