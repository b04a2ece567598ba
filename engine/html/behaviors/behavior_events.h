// The behavior events controls raise about their element: posted to the view's queue for what
// happened, or sent at once for what asks the application (the answer is read afterwards).
#pragma once

#include <cstdint>

#include "tool/value/value.h"

namespace html {

class element;
class event_behavior;
class view;

namespace behavior {

// Behavior event codes the basic controls raise.
namespace behavior_code {
enum : int {
  click = 0, press = 1, change = 2, changing = 3, state_change = 5, popup_request = 7, popup_ready = 8,
  menu_item_current = 10, menu_item_click = 11, list_changing = 12, popup_list_change = 14, context_menu_setup = 15,
  popup_dismissing = 19, content_change = 21, input_lang_change = 25, content_modification = 26, current_state_change = 29,
  menu_owner_notice = 34, collapse = 144, expand = 145, activate = 146,
};
}

// Posts the event (code, reason) aimed at the element, with the source (the element when null).
void post_behavior_event(view* v, element* target, int code, int64_t reason, element* source = nullptr,
                         bool coalesce = false);
// Sends it now with the data; true when a handler took it. The data a handler left is written
// back when out_data is given.
bool send_behavior_event(view* v, element* target, int code, int64_t reason, element* source = nullptr,
                         const tool::value& data = {}, tool::value* out_data = nullptr);

}  // namespace behavior
}  // namespace html
