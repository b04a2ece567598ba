// A whole HTML document loaded into the rich-text editor given the head and body structure the
// editor works on.
#pragma once

namespace html {
class element;
class view;
}  // namespace html

namespace html::behavior {

// When the editor element's first element child is a document: head elements found outside
// the head (style, link, meta, title, base, each with a blank text after it) go into the head,
// made when missing; everything else but comments and blank text goes to the end of the body,
// made when missing; neighbouring texts join, and the body's loose inline content gets its
// blocks. False when nothing needed moving (the body's content still gets its blocks) or
// there is no document. Not recorded: it runs on freshly loaded content.
bool normalise_document(view* v, element* editor_element);

}  // namespace html::behavior
