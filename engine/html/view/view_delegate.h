// A member function of a view queued as posted work: it keeps its view alive until the queue
// has run it, and two delegates of the same view and method are equal, so an only-once post
// can tell them apart from other work.
#pragma once

#include "html/view/view.h"
#include "tool/delegate.h"

namespace html {

using view_delegate = tool::delegate_impl<view, bool (view::*)(), tool::delegate_data_0>;

// A delegate whose first holder (the queue it is posted to) owns it.
inline view_delegate* make_view_delegate(view* v, view_delegate::method m) { return new view_delegate(v, m); }

}  // namespace html
