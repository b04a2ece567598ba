// The list of tasks waiting for their threads, keyed by numbers never handed out twice.
#include "message/thread_tasks.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "message/thread_queue.h"
#include "processthreadsapi.h"
#include "winuser.h"

namespace winapi::user {
namespace {

// A task crosses threads as a number. run_on_thread stores the work in one process-wide list and
// posts the number; run_task_message, on the receiving thread, takes the entry out and runs it.
// The entry must be stored before posting, since the other thread may retrieve the message at
// once. The list's lock also guards the done flags, which a waiting caller polls.
struct queued_task {
  std::function<void()> work;
  std::shared_ptr<bool> done;
};

struct task_list {
  std::mutex lock;
  std::unordered_map<WPARAM, queued_task> tasks;
  WPARAM next = 1;
};

task_list& tasks() {
  static task_list* t = new task_list;
  return *t;
}

UINT task_message() {
  static const UINT message = RegisterWindowMessageW(u"velko-thread-task");
  return message;
}

}  // namespace

bool run_on_thread(DWORD thread, std::function<void()> work, bool wait, DWORD limit_ms) {
  if (thread == GetCurrentThreadId()) {
    work();
    return true;
  }
  // Shared with the task, so the flag outlives a caller that stops waiting before the work ends.
  auto done = std::make_shared<bool>(false);
  WPARAM id;
  {
    task_list& t = tasks();
    std::lock_guard<std::mutex> guard(t.lock);
    id = t.next++;
    t.tasks[id] = queued_task{std::move(work), done};
  }
  if (!PostThreadMessageW(thread, task_message(), id, 0)) {
    task_list& t = tasks();
    std::lock_guard<std::mutex> guard(t.lock);
    t.tasks.erase(id);
    return false;
  }
  if (!wait) return true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  std::shared_ptr<thread_queue> me = current_queue();
  for (;;) {
    {
      task_list& t = tasks();
      std::lock_guard<std::mutex> guard(t.lock);
      if (*done) return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Without this, work that sends a message to this thread would wait for it while it waits for
    // the work.
    answer_sent_messages(*me);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

bool run_task_message(const MSG& msg) {
  if (msg.hwnd || msg.message != task_message()) return false;
  queued_task task;
  {
    task_list& t = tasks();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.tasks.find(msg.wParam);
    if (it == t.tasks.end()) return true;
    task = std::move(it->second);
    // Erased before running, so a repeated message finds nothing; the work runs unlocked and may
    // queue tasks itself.
    t.tasks.erase(it);
  }
  task.work();
  task_list& t = tasks();
  std::lock_guard<std::mutex> guard(t.lock);
  *task.done = true;
  return true;
}

}  // namespace winapi::user
