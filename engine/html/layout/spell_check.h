// Spell checking: the text of the visible text nodes between two bookmarks goes to a checker
// node by node, and each misspelled span gets the character mark "misspell". A laid-out
// subtree checks each of its paragraphs once until the paragraph's layout is dropped.
#pragma once

#include "html/dom/bookmark.h"
#include "tool/text/spell_checker.h"

namespace html {

class view;

// Takes "misspell" off the range, then marks what the checker reports in each visible text
// node of it, the first from the start's position and the last up to the end's. Always true.
bool spell_check_range(view* v, tool::spell_checker* checker, bookmark start, bookmark end);

}  // namespace html
