#include "layout_fixture.h"

#include <gtest/gtest.h>

#include "../style/declared_style.h"
#include "box_tree_dump.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"

namespace layout_test {

namespace {

// The display a tag starts from before its "style" attribute.
const char16_t* fixture_tag_display(uint32_t tag) {
  switch (tag) {
    case html::tag::id_head: return u"display:none;";
    case html::tag::id_table: return u"display:table;";
    default: break;
  }
  int32_t id = int32_t(tag);
  tool::string name = html::tag_name_of(id);
  std::string n(name.c_str(), name.length());
  for (char& c : n) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  for (const char* inline_tag : {"SPAN", "A", "B", "I", "EM", "STRONG", "IMG", "LABEL", "CODE"})
    if (n == inline_tag) return u"display:inline;";
  for (const char* hidden : {"SCRIPT", "STYLE", "TITLE", "META", "LINK"})
    if (n == hidden) return u"display:none;";
  return u"display:block;";
}

void fixture_style(html::element* e) {
  std::u16string text = fixture_tag_display(e->tag_id());
  tool::ustring own = e->attributes.get(html::attribute::id_style);
  text.append(own.c_str(), own.length());
  tool::handle<html::style> s = html::testing::styled(text.c_str());
  if (s->visibility == html::style::unset) s->visibility = html::style::visible;
  e->used_style = s;
  e->computed_style = s;
}

}  // namespace

tool::handle<html::document> styled_document(const std::string& markup) {
  html::init_name_registries(true);
  tool::handle<html::document> doc(new html::document(u"http://x/layout.htm", html::tag::id_html));
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "layout.htm", false);
  html::parse_document(nullptr, in, doc.ptr());
  // Every element below the document, walked on an explicit stack.
  html::element_list stack;
  stack.push(html::element_handle(doc.ptr()));
  while (!stack.is_empty()) {
    html::element_handle e = stack.pop();
    if (e.ptr() != doc.ptr()) fixture_style(e.ptr());
    for (const html::node_handle& c : e->children)
      if (c->is_element()) stack.push(html::element_handle(static_cast<html::element*>(c.ptr())));
  }
  return doc;
}

laid_out lay_out(const std::string& markup, int width, int height) {
  laid_out out;
  out.view = new html::view();
  out.view->client_size = {width, height};
  out.doc = styled_document(markup);
  out.doc->layout_as_root(out.view.ptr(), {width, height});
  out.dump = box_tree::dump(out.view.ptr(), out.doc.ptr());
  return out;
}

}  // namespace layout_test
