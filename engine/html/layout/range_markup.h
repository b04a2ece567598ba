// Parts of a document written out for copying: the markup between two bookmarks (as a
// clipboard fragment when a context element is given), the markup of selected table cells, and
// the plain text between two bookmarks or of whole elements, with "\r\n" line breaks.
#pragma once

#include "html/dom/bookmark.h"
#include "html/dom/element.h"
#include "tool/text/slice.h"

namespace html {

class ostream;
class view;

// The clipboard's fragment markers.
inline constexpr const char* fragment_start_marker = "<!--StartFragment-->";
inline constexpr const char* fragment_end_marker = "<!--EndFragment-->";

// The markup of the range. With a context element (the editing root, or the document) the
// fragment markers go round the selected part, and the common ancestor's own tags are written
// too when it lies inside the context. The output is always balanced: every start tag written
// is closed. Invalid bookmarks give only the markers.
void range_to_html(ostream& out, const bookmark& start, const bookmark& end, element* context);
// A table of the cells, a row opened wherever a cell's row differs from the previous cell's.
void cells_to_html(ostream& out, tool::slice<element_handle> cells);
// The text of the range as copying makes it: collapsed white space where the style collapses
// it, "\r\n" after blocks and for BR, an image's "alt" text. Nothing for invalid bookmarks.
void range_to_text(view* v, ostream& out, const bookmark& start, const bookmark& end);
// The text of each element in turn.
void elements_to_text(view* v, ostream& out, tool::slice<element_handle> elements);

}  // namespace html
