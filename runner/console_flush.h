// The console's text is buffered by the standard output stream (a terminal gets each line at
// its end, a file or pipe its text in blocks, and exit writes what is left); a crash would lose
// what the stream still holds, so it is written out before the crash is reported.
#pragma once

namespace trovex {

// Once per process: fatal signals whose handling nobody else took, the C++ runtime's
// termination and the address sanitizer's reports write the stream's text out first.
void flush_console_before_crashes();

}  // namespace trovex
