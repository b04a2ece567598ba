// The member functions of the Document class, by the files that implement them; the table of
// document_members.cpp orders them.
#pragma once

#include "quickjs.h"

namespace qjs::document_member {

using method = JSValue(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
using getter = JSValue(JSContext* ctx, JSValueConst self);

// document_queries.cpp
getter body, head, document_element, global_this, ready_state, location, url_text;
method query_selector, query_selector_all, get_element_by_id, url;
// document_image_binding.cpp
method bind_image;
// document_factories.cpp
method create_element, create_element_ns, create_text_node, create_comment, create_document_fragment,
    create_node_iterator, create_range, create_html_document, create_document;

}  // namespace qjs::document_member
