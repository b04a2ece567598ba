// The Document prototype's entries in their order: accessors enumerable and configurable with
// getters only; methods writable and configurable, not enumerable.
#include <iterator>

#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/document_class.h"
#include "xdomjs/runtime/document_members.h"
#include "xdomjs/runtime/function_list.h"

namespace qjs {

// Supplies the member table that register_document_class passes to make_class_prototype, which
// installs it on the prototype. Each function is wrapped in guarded or guarded_getter, so the
// engine calls the wrapper and not the member itself. Some names share one function: globalThis
// and defaultView give the same object, and implementation returns the document itself, which is
// how document.implementation.createHTMLDocument finds its method.
const JSCFunctionListEntry* document_members(int& count) {
  using namespace document_member;
  // The table must outlive this call: the caller gets a pointer into it, and QuickJS can keep
  // pointers to entries to create function properties on first use.
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Document", JS_PROP_CONFIGURABLE),
      entry::getter("body", guarded_getter<body>),
      entry::getter("head", guarded_getter<head>),
      entry::getter("documentElement", guarded_getter<document_element>),
      entry::getter("globalThis", guarded_getter<global_this>),
      entry::getter("defaultView", guarded_getter<global_this>),
      entry::method("querySelector", 1, guarded<query_selector>),
      entry::method("querySelectorAll", 1, guarded<query_selector_all>),
      entry::method("getElementById", 1, guarded<get_element_by_id>),
      entry::getter("readyState", guarded_getter<ready_state>),
      entry::getter("location", guarded_getter<location>),
      entry::getter("URL", guarded_getter<url_text>),
      entry::method("url", 1, guarded<url>),
      entry::method("bindImage", 2, guarded<bind_image>),
      entry::method("createElement", 2, guarded<create_element>),
      entry::method("createElementNS", 2, guarded<create_element_ns>),
      entry::method("createTextNode", 1, guarded<create_text_node>),
      entry::method("createComment", 1, guarded<create_comment>),
      entry::method("createDocumentFragment", 0, guarded<create_document_fragment>),
      entry::method("createNodeIterator", 3, guarded<create_node_iterator>),
      entry::method("createRange", 4, guarded<create_range>),
      entry::method("createHTMLDocument", 1, guarded<create_html_document>),
      entry::method("createDocument", 0, guarded<create_document>),
      entry::getter("implementation", guarded_getter<document_element>),
  };
  // Taken from the array itself, so adding or removing a row needs no change here.
  count = int(std::size(members));
  return members;
}

}  // namespace qjs
