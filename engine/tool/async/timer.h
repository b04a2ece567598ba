// The one-shot timer entity: calls its function once, a fixed delay after it was made,
// unless it is shut down first. The HTTP client closes idle connections with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tool/async/entity.h"

namespace tool::async {

class timer : public entity {
public:
  static constexpr uint64_t default_delay_ms = 5000;

  timer(dispatch* dispatcher, std::function<void()> function, uint64_t delay_ms = default_delay_ms);
  ~timer() override;

  // Stops the timer and closes its handle.
  void shutdown() override;
  bool is_alive() override { return !closed_; }
  bool is_finished() override { return closed_; }

  const void* get_type_id() const override;
  bool is_of_type(const void* id) const override;
  chars get_type_name() const override { return "tool.timer"; }

private:
  struct handle_box;  // the libuv handle and its callbacks

  std::unique_ptr<handle_box> box_;
  std::function<void()> function_;
  bool closed_ = false;
};

}  // namespace tool::async
