// The record of message boxes, and their scripted answers.
#pragma once

#include <string>
#include <vector>

#include "winuser.h"

namespace winapi::user {

struct shown_message_box {
  HWND owner;
  std::u16string text, caption;
  UINT type;
};

std::vector<shown_message_box> message_boxes();
// Forgets the record and the answers not given yet.
void clear_message_boxes();
void script_message_box_answer(int answer);

}  // namespace winapi::user
