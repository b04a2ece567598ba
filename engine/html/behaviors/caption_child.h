// The CAPTION child that the numeric, date and time inputs keep their editable text in, and the
// hand-over of named commands (select-all and the other editing commands) to it.
#pragma once

namespace html {
class element;
class event;
class view;
}  // namespace html

namespace html::behavior {

// The first element child that is a CAPTION; null when none.
element* caption_of(view* v, element* e);
// The same for the first BUTTON.
element* first_button_child(view* v, element* e);
// Hands the command event to the caption's command handling; false without a caption.
bool forward_command_to_caption(view* v, element* e, event& ev);

}  // namespace html::behavior
