// Creation, posting and pumping of the per-thread dispatcher.
#include "tool/async/dispatch.h"

#include <processthreadsapi.h>
#include <synchapi.h>
#include <uv.h>

#include <cstdio>
#include <cstdlib>

#include "tool/async/entity.h"
#include "tool/async/posted_call.h"
#include "tool/async/thread_slot.h"

namespace tool::async {

namespace {

[[noreturn]] void die(const char* what) {
  std::fprintf(stderr, "dispatch: %s\n", what);
  std::abort();
}

std::atomic<void (*)()> wake_hook{nullptr};

}  // namespace

void set_wake_hook(void (*hook)()) { wake_hook.store(hook); }

void wake() {
  if (auto hook = wake_hook.load()) hook();
}

uv_loop_s* current_loop() {
  wake();
  return dispatch::current()->uv_loop();
}

// Counts the pump's nesting; when the last reference went during the pump, the shutdown
// runs once the outermost pump is done with the dispatcher.
class dispatch::pump_scope {
public:
  explicit pump_scope(dispatch& d) : d_(d) { ++d_.pump_depth_; }
  ~pump_scope() {
    if (--d_.pump_depth_ > 0 || !d_.release_deferred_) return;
    d_.release_deferred_ = false;
    if (d_.get_ref_count() == 0) d_.resource::final_release();
  }
  pump_scope(const pump_scope&) = delete;
  pump_scope& operator=(const pump_scope&) = delete;

private:
  dispatch& d_;
};

dispatch::dispatch() : loop_(new uv_loop_t{}), root_(new root_entity()), owner_thread_(GetCurrentThreadId()) {
  if (uv_loop_init(loop_) != 0) die("cannot initialise the event loop");
  loop_->data = this;
}

dispatch* dispatch::current() {
  DWORD slot = dispatcher_slot();
  if (auto* d = static_cast<dispatch*>(TlsGetValue(slot))) return d;
  auto* d = new dispatch();
  if (!TlsSetValue(slot, d)) die("cannot store the thread's dispatcher");
  return d;
}

bool dispatch::pump() {
  // A pump with nothing to do takes no lock, runs no loop and walks no list: idle steps come
  // often, and one comes before every script timer.
  if (!queued_ && root_->next() == root_ && !uv_loop_alive(loop_)) return queued_;
  pump_scope scope(*this);
  if (queued_) {
    array<handle<posted_call>> taken;
    {
      auto_lock guard(lock_);
      taken = std::move(queue_);
      queued_ = false;
    }
    // Calls posted from here on wait for the next pump.
    for (auto& call : taken) call->run();
  }
  for (int runs = 0; runs < max_loop_runs && uv_loop_alive(loop_) && uv_run(loop_, UV_RUN_NOWAIT) != 0; ++runs) {
  }
  reap_finished();
  return has_pending_work();
}

bool dispatch::has_pending_work() { return uv_loop_alive(loop_) != 0 || queued_; }

void dispatch::reap_finished() {
  for (l2elem<entity>* node = root_->next(); node != root_;) {
    entity* e = node->item();
    node = node->next();
    if (!e->is_finished()) continue;
    e->unlink();
    e->release();  // the list's reference
  }
}

void dispatch::enqueue(handle<posted_call> call) {
  {
    auto_lock guard(lock_);
    queue_.push(std::move(call));
    queued_ = true;
  }
  wake();
}

void dispatch::post(std::function<void()> call) { enqueue(new posted_call(std::move(call))); }

bool dispatch::post_and_wait(std::function<void()> call) {
  if (GetCurrentThreadId() == owner_thread_) {
    call();
    return true;
  }
  HANDLE done = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  if (!done) return false;
  bool ran = false;
  enqueue(new posted_call(std::move(call), done, &ran));
  WaitForSingleObject(done, INFINITE);
  CloseHandle(done);
  return ran;
}

}  // namespace tool::async
