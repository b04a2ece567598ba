// The engine's diagnostics entry point: a printf-style message with a source (0 "DOM: ",
// 1 "csss!: ", 2 "css: ", 3 "script: ") and a severity (0 information, 1 warning, 2 error),
// handed to the current view's debug output, or to the process channel when no view is current.
#pragma once

namespace html {

namespace debug_source {
enum : int { dom = 0, css_script = 1, css = 2, script = 3 };
}
namespace debug_severity {
enum : int { info = 0, warning = 1, error = 2 };
}

// The format and its narrow text arguments are UTF-8.
void debug_printf(int source, int severity, const char* format, ...);

}  // namespace html
