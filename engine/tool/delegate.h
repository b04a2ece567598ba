// A member call bound to its target and its arguments, posted as work that runs later: the
// target is held until the queue has run the call, and two delegates of one kind with the same
// target, member and arguments are equal, so that a post made only once can tell them apart.
#pragma once

#include "tool/functor.h"
#include "tool/resource.h"

namespace tool {

// The bound arguments: none.
struct delegate_data_0 {
  template <class T, class M>
  bool call(T* target, M method) const {
    return (target->*method)();
  }
  bool operator==(const delegate_data_0&) const = default;
};

// One bound argument.
template <class A>
struct delegate_data_1 {
  A first;
  template <class T, class M>
  bool call(T* target, M method) const {
    return (target->*method)(first);
  }
  bool operator==(const delegate_data_1&) const = default;
};

// Two bound arguments, handed over in order.
template <class A, class B>
struct delegate_data_2 {
  A first;
  B second;
  template <class T, class M>
  bool call(T* target, M method) const {
    return (target->*method)(first, second);
  }
  bool operator==(const delegate_data_2&) const = default;
};

template <class T, class M, class D>
class delegate_impl : public functor {
public:
  using method = M;
  delegate_impl(T* t, M m, D d = {}) : target(t), call(m), data(d) {}

  // The member's answer: false runs it again.
  bool invoke() override { return data.call(target.ptr(), call); }
  bool equals(const functor& other) const override {
    if (other.get_type_id() != get_type_id()) return false;
    const auto& d = static_cast<const delegate_impl&>(other);
    return d.target == target && d.call == call && d.data == data;
  }
  const void* get_type_id() const override {
    static const char id = 0;
    return &id;
  }
  chars get_type_name() const override { return chars("too.delegate_impl"); }

  handle<T> target;
  M call;
  D data;
};

}  // namespace tool
