// The console a process is attached to: the descriptors of the standard streams it was
// started with, kept aside so that later redirections of the streams cannot lose them.
#pragma once

namespace winapi {

// Attaches the console; false when the process has one already.
bool attach_console();
// The console's descriptor for a stream bound to "CONIN$" (input) or "CONOUT$": the standard
// stream's own for stdin, stdout and stderr, standard output's for any other output stream;
// -1 without a console.
int console_descriptor(int stream_descriptor, bool input);

}  // namespace winapi
