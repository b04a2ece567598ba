// A member function of a view queued as posted work: it keeps its view alive until the queue
// has run it, and two delegates of the same view and method are equal, so an only-once post
// can tell them apart from other work.
#pragma once

#include "html/view/view.h"
#include "tool/functor.h"

namespace html {

class view_delegate : public tool::functor {
public:
  using method = bool (view::*)();
  view_delegate(view* v, method m) : target(v), call(m) {}

  bool invoke() override { return (target.ptr()->*call)(); }
  bool equals(const tool::functor& other) const override {
    if (other.get_type_id() != get_type_id()) return false;
    const auto& d = static_cast<const view_delegate&>(other);
    return d.target == target && d.call == call;
  }
  const void* get_type_id() const override {
    static const char id = 0;
    return &id;
  }
  tool::chars get_type_name() const override { return tool::chars("too.delegate_impl"); }

  tool::handle<view> target;
  method call;
};

// A delegate whose first holder (the queue it is posted to) owns it.
inline view_delegate* make_view_delegate(view* v, view_delegate::method m) { return new view_delegate(v, m); }

}  // namespace html
