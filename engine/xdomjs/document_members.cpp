// The Document prototype's entries in their order: accessors enumerable and configurable with
// getters only; methods writable and configurable, not enumerable.
#include <iterator>

#include "xdomjs/binding_call.h"
#include "xdomjs/document_class.h"
#include "xdomjs/document_members.h"
#include "xdomjs/function_list.h"

namespace qjs {

// Supplies the table that describes the Document prototype to QuickJS: the caller receives a
// pointer to the entries and, through count, how many there are. Accessors and methods pair a
// script name with a function from document_member, wrapped in guarded_getter or guarded. The
// wrappers catch an om::error and raise it in the calling context, since a C++ exception must not
// unwind through the C frames of the engine.
const JSCFunctionListEntry* document_members(int& count) {
  using namespace document_member;
  // Static, so the returned pointer stays valid after the call and later calls hand out the same
  // table.
  static const JSCFunctionListEntry members[] = {
      js_string_property("[Symbol.toStringTag]", "Document", JS_PROP_CONFIGURABLE),
      js_getter("body", guarded_getter<body>),
      js_getter("head", guarded_getter<head>),
      js_getter("documentElement", guarded_getter<document_element>),
      js_getter("globalThis", guarded_getter<global_this>),
      js_getter("defaultView", guarded_getter<global_this>),
      js_method("querySelector", 1, guarded<query_selector>),
      js_method("querySelectorAll", 1, guarded<query_selector_all>),
      js_method("getElementById", 1, guarded<get_element_by_id>),
      js_getter("readyState", guarded_getter<ready_state>),
      js_getter("location", guarded_getter<location>),
      js_getter("URL", guarded_getter<url_text>),
      js_method("url", 1, guarded<url>),
      js_method("bindImage", 2, guarded<bind_image>),
      js_method("createElement", 2, guarded<create_element>),
      js_method("createElementNS", 2, guarded<create_element_ns>),
      js_method("createTextNode", 1, guarded<create_text_node>),
      js_method("createComment", 1, guarded<create_comment>),
      js_method("createDocumentFragment", 0, guarded<create_document_fragment>),
      js_method("createNodeIterator", 3, guarded<create_node_iterator>),
      js_method("createRange", 4, guarded<create_range>),
      js_method("createHTMLDocument", 1, guarded<create_html_document>),
      js_method("createDocument", 0, guarded<create_document>),
      js_getter("implementation", guarded_getter<document_element>),
  };
  // Counted from the array itself, so adding or removing an entry needs no second edit.
  count = int(std::size(members));
  return members;
}

}  // namespace qjs
