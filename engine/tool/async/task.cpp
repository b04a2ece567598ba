// The task's libuv work request: uv_queue_work on the dispatcher's loop, the work callback on
// the pool thread, the after-work callback on the loop's thread.
#include "tool/async/task.h"

#include <processthreadsapi.h>
#include <uv.h>

#include "tool/async/dispatch.h"

namespace tool::async {

struct task::work_box {
  uv_work_t request;

  static task* owner(uv_work_t* r) { return static_cast<task*>(r->data); }
  static void work(uv_work_t* r) { owner(r)->run(); }
  static void after(uv_work_t* r, int status) {
    task* t = owner(r);
    t->state_ = done;
    t->completed(status == UV_ECANCELED);
    t->release();  // the work's reference, taken by start
  }
};

task::task(dispatch* dispatcher) : entity(dispatcher), box_(new work_box{}), owner_thread_(GetCurrentThreadId()) {
  box_->request.data = this;
}

task::~task() = default;

bool task::start() {
  if (state_ != idle) return false;
  uv_loop_t* l = loop();
  if (!l) return false;
  enlist();  // a task not yet started counts as finished and may have been reaped
  add_ref();
  if (uv_queue_work(l, &box_->request, &work_box::work, &work_box::after) != 0) {
    release();
    return false;
  }
  state_ = queued;
  return true;
}

void task::shutdown() {
  if (state_ == queued && GetCurrentThreadId() == owner_thread_)
    uv_cancel(reinterpret_cast<uv_req_t*>(&box_->request));  // fails harmlessly once the work runs
}

const void* task::get_type_id() const { return resource_x<task>::type_id(); }

bool task::is_of_type(const void* id) const { return id == task::get_type_id() || entity::is_of_type(id); }

}  // namespace tool::async
