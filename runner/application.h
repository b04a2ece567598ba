// Finding the application and running it: an archive appended to the program, a file named on
// the command line, a well-known name beside the program (only without arguments), else the
// built-in about page. Documents run in the runner's window, scripts without one.
#pragma once

#include <cstdint>

namespace trovex {

// Answers the exit code of the message loop or of the standalone script.
int32_t run_application(int argc, const char* const* argv, bool debug);

}  // namespace trovex
