// Test support for the markup readers: capturing what they report on the debug channel.
#pragma once

#include <string>
#include <vector>

#include "tool/debug_output.h"

namespace markup_test {

// Collects every diagnostic as "source severity: text" while it lives, in place of the
// channel's previous callback.
class debug_capture {
public:
  debug_capture() : saved_(tool::get_debug_output()) { tool::set_debug_output(&record, this); }
  ~debug_capture() { tool::set_debug_output(saved_.callback, saved_.parameter); }
  debug_capture(const debug_capture&) = delete;
  debug_capture& operator=(const debug_capture&) = delete;

  std::vector<std::string> lines;

private:
  static void record(void* self, unsigned source, unsigned severity, const char16_t* text, unsigned length) {
    std::string line = std::to_string(source) + " " + std::to_string(severity) + ": ";
    for (unsigned i = 0; i < length; ++i) line += text[i] < 0x80 ? char(text[i]) : '?';
    static_cast<debug_capture*>(self)->lines.push_back(line);
  }
  tool::debug_output saved_;
};

}  // namespace markup_test
