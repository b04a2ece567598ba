// The X server of the benchmarks that show real windows on the sdl display beside a peer's:
// the one DISPLAY names, else an Xvfb of the program's own with a black root, and a connection
// to it for reading the screen back.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "process_tree.h"

// Last: Xlib's macros (None, Bool, Status ...) must not reach the engine's headers.
#include <X11/Xlib.h>

struct x_server {
  pid_t xvfb = 0;
  Display* display = nullptr;
};

namespace x_server_detail {
// Once the benchmarks are done the server goes, and with it every connection to it: the
// display's and the peers' too, which would otherwise end the program as failed.
inline bool ending = false;
inline const char* program = "";
inline int ended_connection(Display*) {
  if (ending) _exit(0);
  std::fprintf(stderr, "%s: the X server went away\n", program);
  _exit(1);
}
}  // namespace x_server_detail

// Opens the server for the program (its name for the messages); false when there is none.
inline bool open_x_server(x_server& s, const char* program) {
  x_server_detail::program = program;
  if (!std::getenv("DISPLAY")) {
    std::string name = ":" + std::to_string(180 + getpid() % 60);
    s.xvfb = spawn_in_own_group({"Xvfb", name, "-screen", "0", "1920x1080x24", "-br", "-nolisten", "tcp"}, nullptr);
    if (!s.xvfb) return false;
    setenv("DISPLAY", name.c_str(), 1);
    for (int i = 0; i < 100 && !s.display; ++i) {
      usleep(50000);
      s.display = XOpenDisplay(nullptr);
    }
  } else {
    s.display = XOpenDisplay(nullptr);
  }
  XSetIOErrorHandler(x_server_detail::ended_connection);
  return s.display != nullptr;
}

// Ends the server the program started; the connections' ends are no failure then.
inline void close_x_server(x_server& s) {
  std::fflush(stdout);
  x_server_detail::ending = true;
  if (s.xvfb) end_process_group(s.xvfb);
}
