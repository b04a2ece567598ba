// The record of ShellExecuteExW requests, which tests read, and whether requests also start
// the desktop's opener (never under test).
#pragma once

#include <string>
#include <vector>

namespace winapi {

struct shell_request {
  std::u16string verb, file, parameters, directory;
  int show = 0;
};

void record_shell_request(const shell_request& request);
std::vector<shell_request> shell_requests();
void clear_shell_requests();

bool shell_launching_enabled();
void set_shell_launching(bool enabled);

}  // namespace winapi
