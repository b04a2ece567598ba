// A user gesture in progress: the view is handling a press, a release, a double click, a key or
// a character that came from its window, not a move, the wheel or input that scripts make up.
// What a remote document's script may do only at the user's word (reading the clipboard) asks
// whether one is in progress.
#pragma once

#include "tool/resource.h"

namespace html {

class view;

// Counts a gesture on the view while it lives, when the input is one.
class user_gesture_scope {
public:
  user_gesture_scope(view* v, bool gesture);
  ~user_gesture_scope();
  user_gesture_scope(const user_gesture_scope&) = delete;
  user_gesture_scope& operator=(const user_gesture_scope&) = delete;

private:
  tool::handle<view> view_;
};

}  // namespace html
