// Host-callables: native functions a host hands to the engine as resource values. Scripts call
// them like functions; native code calls them through the value entries.
#pragma once

#include "api/trovex_api.h"
#include "tool/value/native_functor_holder.h"

namespace engine_api {

class ext_native_functor_holder final : public tool::native_functor_holder {
public:
  ext_native_functor_holder(trovex_host_invoke invoke, trovex_host_release release, void* tag)
      : invoke_(invoke), release_(release), tag_(tag) {}
  // The host's release runs once, with the last reference, on the thread that let go of it.
  ~ext_native_functor_holder() override {
    if (release_) release_(tag_);
  }
  // The result record the host's invoke filled; undefined when it left it alone or has no invoke.
  tool::value call(size_t argc, const tool::value* argv) override;

private:
  trovex_host_invoke invoke_;
  trovex_host_release release_;
  void* tag_;
};

// The native callable holder a value holds (host-made or the engine's own), or null.
tool::native_functor_holder* callable_holder(const tool::value& v);

}  // namespace engine_api
