// The document fragment: a detached container whose children move into the element it is
// inserted into, leaving it empty. Template contents and script-built fragments are these.
#pragma once

#include "html/dom/detached_element.h"
#include "html/markup/tags.h"

namespace html {

class document_fragment : public detached_element {
public:
  document_fragment() : detached_element(tag::id_fragment) {}
  ~document_fragment() override;

  static const void* fragment_type_id();
  const void* get_type_id() const override { return fragment_type_id(); }
  bool is_of_type(const void* id) const override;
  tool::chars get_type_name() const override { return tool::chars("html.document_fragment"); }

  int get_node_type() const override { return type_fragment; }
  tool::string get_debug_name() const override { return tool::string("DocumentFragment"); }
  bool is_document_fragment() const override { return true; }
  bool is_fragment_root() const override { return true; }
  // Hands every child over to out, unlinked; the fragment keeps what out held.
  bool take_children(node_list& out) override;
  // Never connected, whatever it holds.
  bool is_connected() const override { return false; }

  // What the fragment belongs to, such as the document of the script context that made it.
  tool::weak_handle<element> owner;
};

}  // namespace html
