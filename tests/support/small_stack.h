// Runs work on a thread with a small stack, so that a walk recursing once per level of a deep
// tree overflows instead of passing by luck on the main thread's large stack.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>

namespace test_support {

// Runs f on a new thread whose stack is `bytes` long, and waits for it. The stack is mapped
// here, below a guard page: a thread given only a size may get a stack that an ended thread
// left behind, up to four times as large.
inline void run_on_small_stack(std::function<void()> f, size_t bytes) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  bytes = (bytes + page - 1) / page * page;
  void* mapping = mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  mprotect(mapping, page, PROT_NONE);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, static_cast<char*>(mapping) + page, bytes);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  int started = pthread_create(&thread, &attr, body, &f);
  if (started == 0) pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  munmap(mapping, bytes + page);
  ASSERT_EQ(started, 0);
}

// A chain deeper than a small stack allows for one frame per level: 25,000 levels on 256 KiB leave
// about ten bytes to a level, less than the smallest frame (a return address and a frame
// pointer), so a walk that recurses once per level overflows.
constexpr int deep_chain_levels = 25000;
constexpr size_t deep_chain_stack = 256 << 10;

}  // namespace test_support
