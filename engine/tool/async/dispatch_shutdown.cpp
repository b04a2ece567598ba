// Shutdown of a thread's dispatcher when its last reference goes: stop the entities, drain
// the loop, close it, and let go of whatever is left.
#include <processthreadsapi.h>
#include <synchapi.h>
#include <uv.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "tool/async/dispatch.h"
#include "tool/async/entity.h"
#include "tool/async/posted_call.h"
#include "tool/async/thread_slot.h"

namespace tool::async {

namespace {

// A loop that would not close still has handles registered: it must never be freed. It is
// kept here, reachable, and never run again.
struct abandoned_loop {
  uv_loop_t* loop;
  abandoned_loop* next;
};
std::atomic<abandoned_loop*> abandoned{nullptr};

void abandon(uv_loop_t* loop) {
  auto* node = new abandoned_loop{loop, abandoned.load()};
  while (!abandoned.compare_exchange_weak(node->next, node)) {
  }
}

}  // namespace

void dispatch::final_release() {
  if (shutting_down_) return;  // a reference taken and dropped by the shutdown itself
  if (pump_depth_ > 0) {
    release_deferred_ = true;
    return;
  }
  resource::final_release();
}

void dispatch::before_final_release() {
  shutting_down_ = true;
  DWORD slot = dispatcher_slot();
  if (TlsGetValue(slot) == this && !TlsSetValue(slot, nullptr)) {
    std::fputs("dispatch: cannot clear the thread's dispatcher\n", stderr);
    std::abort();
  }
  pump();
  stop_entities();
  pump();
  uv_stop(loop_);
  pump();
  close_loop();
  reap_finished();
  detach_entities();
}

void dispatch::stop_entities() {
  array<handle<entity>> live;
  for (l2elem<entity>* node = root_->next(); node != root_; node = node->next()) live.push(node->item());
  for (auto& e : live)
    if (e->is_alive()) e->shutdown();
}

void dispatch::close_loop() {
  int rc = uv_loop_close(loop_);
  for (int attempt = 1; rc == UV_EBUSY && attempt < max_close_attempts; ++attempt) {
    Sleep(close_retry_ms);
    uv_run(loop_, UV_RUN_NOWAIT);  // lets finished worker requests and closes complete
    rc = uv_loop_close(loop_);
  }
  if (rc == 0)
    delete loop_;
  else
    abandon(loop_);
  loop_ = nullptr;
}

// Entities still listed after the loop is gone lose their dispatcher and the list's reference.
void dispatch::detach_entities() {
  while (root_->next() != root_) {
    entity* e = root_->next()->item();
    e->unlink();
    e->release();
  }
}

// The queue's calls that never ran are dropped here; their waiters are told so.
dispatch::~dispatch() { delete root_; }

}  // namespace tool::async
