// The runner's debug-output sink: each engine message as a severity prefix, a source prefix
// and the text. The base prints to the debugger's channel; the console sink into a console
// that opens with the first message.
#pragma once

#include "runner/api.h"

namespace trovex {

class debug_output {
public:
  // Registers the object as the process-wide sink, until it is destroyed.
  debug_output();
  virtual ~debug_output();
  debug_output(const debug_output&) = delete;
  debug_output& operator=(const debug_output&) = delete;

  void output(uint32_t source, uint32_t severity, const trovex_wchar* text, uint32_t length);
  static void sink_proc(void* param, uint32_t source, uint32_t severity, const trovex_wchar* text, uint32_t length);

protected:
  virtual void print(const char* text);
  virtual void print(const char16_t* text);
};

class debug_output_console : public debug_output {
protected:
  // A null text prints nothing; carriage returns print as line feeds.
  void print(const char* text) override;
  void print(const char16_t* text) override;
};

}  // namespace trovex
