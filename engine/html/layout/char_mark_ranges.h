// Character marks over ranges of the document: putting named marks on the characters between
// two bookmarks, taking them off, reading the marks a range holds, and (bookmark::set_to_mark)
// growing a position to the run of characters that carries a mark. The walks go over caret
// positions, and a character keeps up to eight marks.
#pragma once

#include <cstddef>

#include "html/dom/bookmark.h"
#include "html/markup/char_marks.h"
#include "tool/text/string.h"

namespace html {

class view;

// Each character from start to end gets the names' marks, added to its own (or instead of
// them with replace); answers the number of characters written. Names without an id below 255
// are skipped. A character whose word equals the one written just before is left alone, so a
// second call writes only the first character.
size_t apply_marks_to_range(view* v, bookmark start, bookmark end, tool::slice<tool::string> names, bool replace);
// The names' marks come off every character (all of its marks for an empty list).
size_t clear_marks_from_range(view* v, bookmark start, bookmark end, tool::slice<tool::string> names);
// Every mark that a character of the range holds, merged; the character's own marks when start
// and end are one position.
char_mark_t marks_of_range(bookmark start, bookmark end);

// The word of the position's character: 0 for a position that is not live.
char_mark_t marks_at(const bookmark& b);
// Drops the layout of the text block that lays out the position's character, so that its runs
// split where the marks now change, and asks for a repaint.
void invalidate_marked_text(view* v, node* n);

}  // namespace html
