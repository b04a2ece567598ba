// The view's count of gestures in progress; input handled inside input (a nested loop's
// messages) counts on top of the outer one.
#include "html/view/user_gesture.h"

#include "html/view/view.h"

namespace html {

user_gesture_scope::user_gesture_scope(view* v, bool gesture) : view_(gesture ? v : nullptr) {
  if (view_) ++view_->user_gestures;
}

user_gesture_scope::~user_gesture_scope() {
  if (view_) --view_->user_gestures;
}

}  // namespace html
