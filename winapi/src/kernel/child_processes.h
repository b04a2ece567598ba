// Programs the layer starts (the desktop's opener): each ends with this program however it ends,
// as the children of a job object that closes with the process do on Windows.
#pragma once

#include <string>
#include <vector>

namespace winapi {

// Starts the program, looked for along PATH, with the arguments (the first is its name), on this
// program's standard streams and environment; false when it cannot be started. It is reaped
// when it ends.
bool start_child(const std::vector<std::string>& arguments);

}  // namespace winapi
