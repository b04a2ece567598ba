// A parsed page in a recording view, for the tests of style application and restyling: its
// elements by id, their computed styles, and properties read back as text.
#pragma once

#include <string>

#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/style/style.h"
#include "html/style/style_property.h"

namespace dom_test {

struct styled_page {
  explicit styled_page(const std::string& markup) {
    html::init_name_registries(true);
    view = new recording_view();
    doc = new html::document(u"test://page.htm", html::tag::id_html);
    doc->attach_view(view.ptr());
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "test://page.htm",
                     false);
    html::parse_document(view.ptr(), in, doc.ptr());
    // The document's own children count as connected once numbered.
    doc->number_children();
    view->log.clear();
  }
  ~styled_page() {
    doc->dispose_node(nullptr);
  }

  html::element* at(const char* id) { return by_id(doc.ptr(), id); }
  const html::style* style_of(html::element* e) { return e->style_for_view(view.ptr()); }
  std::string property(const char* id, const char* name) {
    html::element* e = at(id);
    if (!e) return "no element " + std::string(id);
    tool::value v = html::get_style_property_by_name(*style_of(e), tool::chars(name));
    return v.is_undefined() ? "undefined" : utf8(v.to_string().to_slice());
  }
  // Every element of the document styled, in document order.
  void style_all() { doc->update_state_styles(view.ptr()); }

  tool::handle<recording_view> view;
  tool::handle<html::document> doc;
};

}  // namespace dom_test
