// A unit of work for the thread pool of the event loop: one libuv work request whose work
// runs on a pool thread and whose completion runs on the thread that made the task, when its
// dispatcher pumps. The task is an entity of that dispatcher, alive from start until its
// completion has run; the work holds a reference on it meanwhile, so an owner may let go.
#pragma once

#include <cstdint>
#include <memory>

#include "tool/async/entity.h"

namespace tool::async {

class task : public entity {
public:
  explicit task(dispatch* dispatcher);
  ~task() override;

  // Queues the work; false when the task was started before or there is no loop to run it.
  bool start();
  // Cancels the work while it waits for a pool thread: the completion then reports the
  // cancel and run is never called. Work already running is not stopped here. From another
  // thread than the creating one this does nothing (subclasses add what they can stop).
  void shutdown() override;
  bool is_alive() override { return state_ == queued; }
  bool is_finished() override { return state_ != queued; }

  const void* get_type_id() const override;
  bool is_of_type(const void* id) const override;
  chars get_type_name() const override { return "tool.task"; }

protected:
  // On a pool thread.
  virtual void run() = 0;
  // On the creating thread, once run has returned or the work was cancelled.
  virtual void completed(bool cancelled) {}

private:
  struct work_box;  // the libuv request and its callbacks

  enum state_code { idle, queued, done };
  std::unique_ptr<work_box> box_;
  state_code state_ = idle;  // read and written on the creating thread only
  uint32_t owner_thread_;
};

}  // namespace tool::async
