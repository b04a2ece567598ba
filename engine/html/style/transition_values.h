// "transition": property transitions (a name, a duration, a delay and an easing per group), or
// one view-transition effect when a single group names one.
#pragma once

#include "html/css/transition_def.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class style;

// With a style, an effect name stores the pooled effect there and answers false; otherwise
// true when the words name a transitionable property (never "transition" itself).
bool parse_transition_item(transition_item& item, tool::slice<tool::value> words, style* s);
// The durations and easing after the name; false for a word that is neither.
bool parse_transition_timing(tool::string& name, transition_item& item, tool::slice<tool::value> words);

}  // namespace html
