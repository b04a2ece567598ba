// Functions queued on a view to run later with their target element as this: a behavior record
// whose data holds the function, delivered by the script-enabled view's script tasks.
#pragma once

#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace qjs {

// Appends a copy of the record to the view's queue under its lock and asks for an idle pass;
// with avoid_duplicates nothing is queued when a record for the same target holds a function of
// the same compiled code. Whether it was queued.
bool post_function_to_view(html::view& v, const html::event_behavior& call, bool avoid_duplicates);

}  // namespace qjs
