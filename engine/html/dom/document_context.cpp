// The evaluation context takes its document and view from the element it is made for.
#include "html/dom/document_context.h"

#include "html/dom/document.h"

namespace html {

document_context::document_context(const element* e)
    : document_(e ? e->get_owner_document() : nullptr), view_(document_ ? document_->get_document_view() : nullptr) {}

document_context::~document_context() = default;

}  // namespace html
