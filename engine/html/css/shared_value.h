// The process-wide instance of a value class ("none" gradients, shadows and transitions): made on
// first use, thread-safely, and kept until the process ends.
#pragma once

namespace html {

template <class T>
T* shared_value_instance() {
  static T* one = [] {
    auto* p = new T;
    p->add_ref();
    return p;
  }();
  return one;
}

}  // namespace html
