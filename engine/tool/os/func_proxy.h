// A system function bound by library and name on first use, so that the program starts on
// systems that lack it; callers ask `bind` and take their own fallback when it answers false.
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace tool {

// The event-loop library's loaded-library record {module handle, error text}, kept here in
// its own layout so that this header does not pull in the whole event-loop library.
struct library_handle {
  void* handle = nullptr;
  char* errmsg = nullptr;
};

class func_proxy_base {
public:
  func_proxy_base(const char* library_name, const char* function_name)
      : library_name(library_name), function_name(function_name) {}
  virtual ~func_proxy_base();
  func_proxy_base(const func_proxy_base&) = delete;
  func_proxy_base& operator=(const func_proxy_base&) = delete;

  // Binds on the first call (once for the life of the process), then answers from the stored
  // result: true when the function is available.
  bool bind();

  string library_name;
  string function_name;
  void* function = nullptr;
  library_handle library;
  uint8_t tried = 0;
};

template <class Signature>
class func_proxy;

// One class per function signature; call it only after `bind` answered true.
template <class R, class... A>
class func_proxy<R(A...)> : public func_proxy_base {
public:
  using func_proxy_base::func_proxy_base;
  R operator()(A... args) const { return reinterpret_cast<R (*)(A...)>(function)(args...); }
};

}  // namespace tool
