// The process-wide debug-output channel: one callback with its parameter that receives every
// diagnostic (subsystem, severity, text). It starts out writing to the system debugger; the
// host may replace it.
#pragma once

#include "tool/text/slice.h"

namespace tool {

using debug_output_callback = void (*)(void* parameter, unsigned subsystem, unsigned severity, const char16_t* text,
                                       unsigned length);

struct debug_output {
  debug_output_callback callback = nullptr;
  void* parameter = nullptr;
};

// A null callback silences the channel.
void set_debug_output(debug_output_callback callback, void* parameter);
debug_output get_debug_output();

// The callback that writes to the system debugger (OutputDebugStringW).
void debug_output_to_system(void* parameter, unsigned subsystem, unsigned severity, const char16_t* text,
                            unsigned length);

// Hands the text to the callback, when one is set.
void debug_output_text(unsigned subsystem, unsigned severity, wchars text);
// printf-style narrow text, converted through the system ANSI code page.
void debug_printf(unsigned subsystem, unsigned severity, const char* format, ...);

}  // namespace tool
