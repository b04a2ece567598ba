// velko: finds the application, hands it to the engine through the engine function table and
// answers the exit code of its message loop or standalone script.
#include <windows.h>

#include "runner/application.h"
#include "runner/command_line.h"
#include "runner/debug_output.h"

int main(int argc, char** argv) {
  OleInitialize(nullptr);
  trovex::debug_output_console console;
  const trovex_api& api = trovex::api();
  if (auto backend = trovex::graphics_backend_option(argc, argv)) api.set_engine_option(nullptr, 9, *backend);
  // Every script feature; the engine keeps files, sockets and processes from remote documents.
  api.set_engine_option(nullptr, 8, 15);
  api.set_engine_option(nullptr, 11, 1);  // "uses-platform-themes" false
  bool debug = trovex::debug_requested(argc, argv);
  trovex::keep_arguments(argc, argv);
  return trovex::run_application(argc, argv, debug);
}
