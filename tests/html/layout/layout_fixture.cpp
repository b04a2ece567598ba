#include "layout_fixture.h"

#include <gtest/gtest.h>

#include "box_tree_dump.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "platform/windows/d2d/text_analysis.h"

namespace layout_test {

namespace {

// A view whose paragraphs are analysed and shaped by the Direct2D back end, as a window's are.
class layout_text_view : public html::view {
public:
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) override {
    return d2d::analyze_text_flow(this, block, flow, nodes);
  }
};

}  // namespace

laid_out::~laid_out() {
  if (doc) doc->dispose_node(nullptr);
}

html::element* laid_out::by_id(const char16_t* id) const { return doc->find_by_id(tool::wchars(id)); }

laid_out load(const std::string& markup, int width, int height) {
  html::init_name_registries(true);
  laid_out out;
  out.view = new layout_text_view();
  out.view->client_size = {width, height};
  out.doc = new html::document(u"test://layout.htm", html::tag::id_html);
  out.doc->attach_view(out.view.ptr());
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "test://layout.htm", false);
  html::parse_document(out.view.ptr(), in, out.doc.ptr());
  out.doc->number_children();
  out.doc->update_state_styles(out.view.ptr());
  return out;
}

laid_out lay_out(const std::string& markup, int width, int height) {
  laid_out out = load(markup, width, height);
  out.doc->layout_as_root(out.view.ptr(), {width, height});
  out.dump = box_tree::dump(out.view.ptr(), out.doc.ptr());
  return out;
}

}  // namespace layout_test
