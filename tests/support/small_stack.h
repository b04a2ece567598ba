// Runs work on a thread with a small stack, so that a walk recursing once per level of a deep
// tree overflows instead of passing by luck on the main thread's large stack.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

namespace test_support {

// Runs f on a new thread whose stack is `bytes` long, and waits for it.
inline void run_on_small_stack(std::function<void()> f, size_t bytes) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, &f), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace test_support
