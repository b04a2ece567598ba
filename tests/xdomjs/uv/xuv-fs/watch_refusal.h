// The kernel's refusal of a watch, in this test program, whose link sends libuv's inotify watches
// through a hook: armed, it refuses with ENOSPC (the per-user limit of watches reached) every
// folder whose name starts with the given text.
#pragma once

namespace sys_test {

class watch_refusal {
public:
  explicit watch_refusal(const char* name_start);
  ~watch_refusal();
  watch_refusal(const watch_refusal&) = delete;
  watch_refusal& operator=(const watch_refusal&) = delete;
};

}  // namespace sys_test
