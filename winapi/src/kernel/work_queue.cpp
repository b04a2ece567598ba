// The worker's queue. A program that ends while work is queued or running waits for it at
// exit, so that nothing is torn down under the work; work queued after that is refused.
#include "kernel/work_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace winapi::kernel {
namespace {

// Never destroyed: work queued during the program's exit still finds the queue.
class work_queue {
 public:
  bool queue(std::function<void()> work) {
    std::lock_guard<std::mutex> guard(lock_);
    if (finishing_) return false;
    queued_.push_back(std::move(work));
    if (started_) {
      wake_.notify_one();
      return true;
    }
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      queued_.pop_back();
      return false;
    }
    started_ = true;
    return true;
  }

  // Runs what is queued, then ends the thread.
  void finish() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      finishing_ = true;
      wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      wake_.wait(guard, [this] { return finishing_ || !queued_.empty(); });
      if (queued_.empty()) return;
      std::function<void()> work = std::move(queued_.front());
      queued_.pop_front();
      guard.unlock();
      work();
      work = nullptr;
      guard.lock();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queued_;
  std::thread thread_;
  bool started_ = false;
  bool finishing_ = false;
};

work_queue& the_queue() {
  static auto* queue = new work_queue;
  return *queue;
}

// Made before the first work is queued, so destroyed after everything made later, what the
// work made included.
struct finished_at_exit {
  ~finished_at_exit() { the_queue().finish(); }
};

}  // namespace

bool queue_work(std::function<void()> work) {
  static finished_at_exit finisher;
  return the_queue().queue(std::move(work));
}

}  // namespace winapi::kernel
