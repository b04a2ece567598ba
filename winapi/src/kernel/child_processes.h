// Programs the layer starts: the desktop's opener ends with this program however it ends, as the
// children of a job object that closes with the process do on Windows; the C run time's no-wait
// spawns go on on their own, as they do there.
#pragma once

#include <string>
#include <vector>

namespace winapi {

// Starts the program with the arguments as they are (the first is the name the program sees),
// on this program's standard streams and environment. A program name without a "/" is looked
// for along PATH (the system's default folders when it is unset) as posix_spawnp looks, never
// through a shell. Answers the child's process id, or -1 with errno set; the child is reaped
// when it ends.
enum class child_end { with_program, on_its_own };
int start_child(const std::string& program, const std::vector<std::string>& arguments, child_end end);

}  // namespace winapi
