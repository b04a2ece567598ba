// The document the tree benchmarks share: sections of paragraphs under one root element,
// built the same way in our tree and in libxml2's.
#pragma once

#include <libxml/tree.h>

#include "html/dom/document.h"
#include "html/markup/tags.h"

inline tool::handle<html::document> build_sectioned_ours(int sections, int per_section) {
  tool::handle<html::document> doc(new html::document(tool::wchars(u"file:///bench.htm"), html::tag::id_html));
  for (int s = 0; s < sections; ++s) {
    html::element_handle section(new html::element(html::tag::id_div));
    doc->append_child(section, nullptr);
    for (int p = 0; p < per_section; ++p)
      section->append_child(html::element_handle(new html::element(html::tag::id_p)), nullptr);
  }
  return doc;
}

inline xmlDocPtr build_sectioned_libxml2(int sections, int per_section) {
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "html");
  xmlDocSetRootElement(doc, root);
  for (int s = 0; s < sections; ++s) {
    xmlNodePtr section = xmlNewChild(root, nullptr, BAD_CAST "div", nullptr);
    for (int p = 0; p < per_section; ++p) xmlNewChild(section, nullptr, BAD_CAST "p", nullptr);
  }
  return doc;
}
