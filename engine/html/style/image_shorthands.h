// The "background", "foreground" and "list-style" shorthands: each item goes to the first
// part of the layer (or list marker) that takes it.
#pragma once

#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

class document;
class style;

// Images need the document; without one, image items are not taken.
void parse_background_value(document* doc, style& s, tool::slice<tool::value> items);
void parse_foreground_value(document* doc, style& s, tool::slice<tool::value> items);
void parse_list_style_value(document* doc, style& s, tool::slice<tool::value> items);

}  // namespace html
