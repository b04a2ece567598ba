// Holds every thread of libuv's pool busy until released, so that further pool work (tasks,
// name resolutions) waits in libuv's queue, where it can be seen waiting and cancelled.
#pragma once

#include <uv.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace tool::async::testing {

class pool_blocker {
public:
  // The pool's size as libuv reads it.
  static int pool_size() {
    const char* value = std::getenv("UV_THREADPOOL_SIZE");
    int n = value ? std::atoi(value) : 4;
    return n < 1 ? 1 : n > 1024 ? 1024 : n;
  }

  // Queues one blocking work item per pool thread on the loop and waits until all run.
  explicit pool_blocker(uv_loop_t* loop) : size_(pool_size()) {
    for (int i = 0; i < size_; ++i) {
      auto* w = new uv_work_t{};  // libuv uses it until the loop has run its completion
      w->data = this;
      uv_queue_work(loop, w, &hold, [](uv_work_t* done, int) { delete done; });
    }
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return holding_ == size_; });
  }
  // Releases the threads; the loop must still run to complete the work items.
  ~pool_blocker() {
    release();
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return holding_ == 0; });
  }
  pool_blocker(const pool_blocker&) = delete;
  pool_blocker& operator=(const pool_blocker&) = delete;

  void release() {
    std::lock_guard<std::mutex> guard(lock_);
    released_ = true;
    changed_.notify_all();
  }

private:
  static void hold(uv_work_t* w) {
    auto* b = static_cast<pool_blocker*>(w->data);
    std::unique_lock<std::mutex> guard(b->lock_);
    ++b->holding_;
    b->changed_.notify_all();
    b->changed_.wait(guard, [&] { return b->released_; });
    --b->holding_;
    b->changed_.notify_all();
  }

  int size_;
  std::mutex lock_;
  std::condition_variable changed_;
  int holding_ = 0;
  bool released_ = false;
};

}  // namespace tool::async::testing
