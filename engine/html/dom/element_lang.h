// The rule by which an element's language comes from its layout parent, for readers that walk
// many elements and keep the languages they met instead of each climbing with get_lang.
#pragma once

namespace html {

class element;

// The layout parent whose language the element has; null when it reads one of its own: a kept
// reading, its "lang" attribute, a popup's anchor, or no layout parent.
element* lang_parent_of(const element& e);

}  // namespace html
