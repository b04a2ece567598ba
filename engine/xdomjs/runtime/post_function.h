// Functions queued on a view to run later with their target element as this: a behavior record
// whose data holds the function, delivered by the script-enabled view's script tasks.
#pragma once

#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "quickjs.h"

namespace qjs {

// Whether a function already waiting counts as the one being posted.
using same_function = bool (*)(JSValueConst queued, JSValueConst posted);
// The same compiled code (an element's posts: a function written once, made anew per call).
bool same_compiled_code(JSValueConst queued, JSValueConst posted);
// The very same function object.
bool strictly_equal_function(JSValueConst queued, JSValueConst posted);

// Appends a copy of the record to the view's queue under its lock and asks for an idle pass;
// with a comparison nothing is queued when a record for the same target holds a function it
// counts as the same. Whether it was queued.
bool post_function_to_view(html::view& v, const html::event_behavior& call, same_function duplicate);

}  // namespace qjs
