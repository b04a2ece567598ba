// Runs a test body on a thread of its own, so that it gets (and leaves behind) a runtime of
// its own: the thread's runtime lives in thread-local storage.
#pragma once

#include <thread>
#include <utility>

template <class F>
void on_fresh_thread(F&& body) {
  std::thread t(std::forward<F>(body));
  t.join();
}
