// Elements that are not the document's own when it is written back as HTML: the wrappers that
// layout makes (anonymous text and table parts) and the synthetic elements of controls. Their
// content is written, their tags are not.
#pragma once

namespace html {

class element;

bool is_markup_wrapper(const element& e);

}  // namespace html
