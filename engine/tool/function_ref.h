// A non-owning reference to a callable, for callbacks that do not outlive the call.
#pragma once

#include <type_traits>
#include <utility>

namespace tool {

template <class F>
class function_ref;

template <class R, class... A>
class function_ref<R(A...)> {
public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, function_ref>>>
  function_ref(F&& f)
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* o, A... a) -> R { return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...); }) {}

  R operator()(A... a) const { return call_(object_, std::forward<A>(a)...); }

private:
  void* object_;
  R (*call_)(void*, A...);
};

}  // namespace tool
