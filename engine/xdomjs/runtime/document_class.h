// The script class "Document": a document is its own root element, so the class inherits
// from Element; its members find the document of `this` first.
#pragma once

#include "html/dom/document.h"
#include "quickjs.h"

namespace qjs {

// Registers the class in a new document context: prototype chained to Element's, members,
// and the global constructor "Document".
void register_document_class(JSContext* ctx);

// The document of a member's `this`: the object's own, or an empty "about:blank" document
// (made once per process) for the context's Document prototype itself. Throws om::type_error
// "Document was deleted" otherwise.
html::document* document_of_this(JSContext* ctx, JSValueConst this_val);

// The members, in prototype order.
const JSCFunctionListEntry* document_members(int& count);

}  // namespace qjs
