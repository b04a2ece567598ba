// The sinks a view's diagnostics go to: the script layer's console (view_debug_output) and the
// host's callback with its parameter (window_debug_output).
#pragma once

#include "tool/debug_output.h"
#include "tool/resource.h"
#include "tool/text/slice.h"

namespace html {

class view_debug_output : public tool::resource {
public:
  virtual void output(int subsystem, int severity, tool::wchars text) = 0;
};

class window_debug_output : public view_debug_output {
public:
  window_debug_output(tool::debug_output_callback callback, void* parameter) : callback_(callback), parameter_(parameter) {}
  void output(int subsystem, int severity, tool::wchars text) override {
    if (callback_) callback_(parameter_, unsigned(subsystem), unsigned(severity), text.start, unsigned(text.length));
  }

private:
  tool::debug_output_callback callback_;
  void* parameter_;
};

}  // namespace html
