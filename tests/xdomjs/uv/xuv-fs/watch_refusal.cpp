/*
 * Compares the last component of each path to be watched with the armed text, and either fails the
 * call or passes it on.
 */
#include "watch_refusal.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

extern "C" int __real_inotify_add_watch(int fd, const char* path, uint32_t mask);

namespace {

// Keeps the caller's pointer, not a copy, so the text must outlive the guard.
const char* refused_start = nullptr;  // armed while set; the tests' thread alone arms it

}  // namespace

extern "C" int __wrap_inotify_add_watch(int fd, const char* path, uint32_t mask) {
  const char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  if (refused_start && std::strncmp(name, refused_start, std::strlen(refused_start)) == 0) {
    errno = ENOSPC;
    return -1;
  }
  return __real_inotify_add_watch(fd, path, mask);
}

namespace sys_test {

watch_refusal::watch_refusal(const char* name_start) { refused_start = name_start; }
watch_refusal::~watch_refusal() { refused_start = nullptr; }

}  // namespace sys_test
