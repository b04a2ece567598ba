// The command file velko-inspect plays, one command a line; blank lines and lines starting with
// "#" are skipped:
//   expect NAME [MS]       waits (at most MS, 5000 by default) for the next message named NAME:
//                          the first of that name not expected yet, whenever it came
//   wait MS                waits that long
//   request NAME [JSON]    sends [NAME, true, data]; its answer comes as a "resp" message
//   send NAME [JSON]       sends [NAME, false, data]
//   auth                   sends ["auth", false, token] (for runs with --no-auth)
//   step N                 answers the stop with ["step", N]
//   variables N            asks for the variables of the stop's stack entry N
//   breakpoints JSON       sends the breakpoints, [{"filename": ..., "lineno": ...}, ...]
//   raw HEX                sends the bytes as they are (frames of the test's own making)
//   end                    ends the run
// Data is JSON; missing data is null.
#pragma once

#include <string>
#include <vector>

namespace inspect {

struct command {
  enum class kind { expect, wait, request, send, auth, step, variables, breakpoints, raw, end } what;
  std::string name;  // the message's name (expect, request, send)
  std::string data = "null";  // JSON; the bytes themselves for raw
  long ms = 0;  // expect, wait
  int line = 0;
};

// The commands of the text; false with the line's error in `error`.
bool read_commands(const std::string& text, std::vector<command>& out, std::string& error);

}  // namespace inspect
