// A document loaded from fuzz input for the targets that style and lay out whole pages: the
// input is cut at "\x00\x01" into markup, a style sheet and the target's own operations.
#pragma once

#include <cstdint>
#include <string>

#include "fuzz_bytes.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"
#include "tool/debug_output.h"

// A bare view over one document; mutations are told at once.
class fuzz_document_view : public html::view {
public:
  html::document* doc = nullptr;
  html::document* get_document() const override { return doc; }
  bool defer_to_mutation_scope(html::element*, int) override { return false; }
};

struct fuzz_document {
  std::string pieces[3];
  tool::handle<fuzz_document_view> view;
  tool::handle<html::document> doc;

  // Parses the markup, adds the sheet and styles the tree's states; ops() reads the rest. The
  // document goes into the given view when there is one.
  fuzz_document(const uint8_t* data, size_t size, fuzz_document_view* host = nullptr) {
    static const bool silenced = (tool::set_debug_output(nullptr, nullptr), true);
    (void)silenced;
    html::init_name_registries(true);
    std::string all(reinterpret_cast<const char*>(data), size);
    for (size_t from = 0, n = 0; n < 3; ++n) {
      size_t cut = n < 2 ? all.find(std::string("\x00\x01", 2), from) : std::string::npos;
      pieces[n] = all.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
      if (cut == std::string::npos) break;
      from = cut + 2;
    }
    view = host ? host : new fuzz_document_view();
    view->init_media_vars();
    doc = new html::document(u"http://f/page.htm", html::tag::id_html);
    view->doc = doc.ptr();
    doc->attach_view(view.ptr());
    html::istream page(tool::bytes(reinterpret_cast<const uint8_t*>(pieces[0].data()), pieces[0].size()), "http://f/page.htm",
                       false);
    html::parse_document(view.ptr(), page, doc.ptr());
    tool::ustring sheet = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(pieces[1].data()), pieces[1].size()));
    doc->add_style_block(doc.ptr(), sheet.to_slice());
    doc->number_children();
    doc->update_state_styles(view.ptr());
  }

  // Every element of the document in tree order.
  void collect(html::element_list& out) const { collect_elements(doc.ptr(), out); }
  static void collect_elements(html::document* d, html::element_list& out) {
    out.clear();
    html::element_list stack;
    stack.push(html::element_handle(d));
    while (!stack.is_empty()) {
      html::element_handle e = stack.pop();
      out.push(e);
      for (size_t i = e->children.length(); i-- > 0;)
        if (e->children[i]->is_element()) stack.push(html::element_handle(static_cast<html::element*>(e->children[i].ptr())));
    }
  }

  html::element* body() const { return doc->find_by_tag(html::tag::id_body, true, false); }
  fuzz_bytes ops() const { return {reinterpret_cast<const uint8_t*>(pieces[2].data()), pieces[2].size()}; }
};
