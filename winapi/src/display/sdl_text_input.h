// What SDL's text input events mean for the input method: an editing event is the composition
// (its selection the target clause), an empty one ends it without a result, and text input
// commits the composition. Outside a composition, text the keys cannot have typed (beyond
// ASCII) arrives as typed characters; ASCII comes from the keys through TranslateMessage.
#pragma once

#include <string_view>

namespace winapi::display {

// start and length count characters (code points) of the text.
void text_editing(std::string_view utf8, int start, int length);
void text_input(std::string_view utf8);

}  // namespace winapi::display
