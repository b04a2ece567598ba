#include "layout_fixture.h"

#include <gtest/gtest.h>

#include "box_tree_dump.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "platform/windows/application.h"
#include "platform/windows/d2d/text_analysis.h"
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/text_analysis.h"

namespace layout_test {

bool text_view::uses_gdiplus() {
  mswin::application* app = mswin::application::instance();
  return app && app->is_of_type(gdi::application::type_id());
}

bool text_view::analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                                  tool::slice<html::node_handle> nodes) {
  // Shaped by the process's back end, whose glyph runs are the only ones it draws.
  if (uses_gdiplus()) return gdi::analyze_text_flow(this, block, flow, nodes);
  return d2d::analyze_text_flow(this, block, flow, nodes);
}

bool text_view::analyze_text_span(html::element* block, html::tflow::text_flow& flow,
                                  tool::slice<html::tflow::text_span_piece> pieces) {
  return !uses_gdiplus() && d2d::analyze_text_span(this, block, flow, pieces);
}

void text_view::draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                              gool::pointf origin, gool::argb color, const html::style* s) {
  if (mswin::application* app = mswin::application::instance())
    app->screen_pixels(this, g, flow, run, origin, color, s);
}

laid_out::~laid_out() {
  if (doc) doc->dispose_node(nullptr);
}

html::element* laid_out::by_id(const char16_t* id) const { return doc->find_by_id(tool::wchars(id)); }

laid_out load(const std::string& markup, int width, int height, html::view* host, const std::string& url) {
  html::init_name_registries(true);
  laid_out out;
  out.view = host ? host : new text_view();
  out.view->client_size = {width, height};
  out.doc = new html::document(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.data()), url.size())).to_slice(), html::tag::id_html);
  out.doc->attach_view(out.view.ptr());
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), url.c_str(), false);
  html::parse_document(out.view.ptr(), in, out.doc.ptr());
  out.doc->number_children();
  out.doc->update_state_styles(out.view.ptr());
  return out;
}

laid_out lay_out(const std::string& markup, int width, int height, html::view* host, const std::string& url) {
  laid_out out = load(markup, width, height, host, url);
  out.doc->layout_as_root(out.view.ptr(), {width, height});
  out.dump = box_tree::dump(out.view.ptr(), out.doc.ptr());
  return out;
}

}  // namespace layout_test
