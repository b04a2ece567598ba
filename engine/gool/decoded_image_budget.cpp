// The budget is one process-wide count of the bytes held, raised only while it stays within the
// budget (a compare-and-swap loop, so that readers on several threads never overshoot it).
#include "gool/decoded_image_budget.h"

#include <uv.h>

#include <atomic>
#include <utility>

#include "gool/image_reader.h"

namespace gool {

namespace {

constexpr uint64_t decoded_pixel_bytes = 4;
// When the system does not tell its memory.
constexpr uint64_t budget_when_unknown = uint64_t(1) << 30;

std::atomic<uint64_t> budget_held{0};
std::atomic<uint64_t> budget_set{0};  // 0 until set or first read
thread_local uint64_t budget_refused = 0;

uint64_t budget_by_default() {
  uint64_t physical = uv_get_total_memory();
  return physical ? physical / 4 : budget_when_unknown;
}

bool budget_reserve(uint64_t bytes) {
  uint64_t budget = decoded_image_budget();
  uint64_t held = budget_held.load(std::memory_order_relaxed);
  do {
    if (bytes > budget || held > budget - bytes) return false;
  } while (!budget_held.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
  return true;
}

}  // namespace

decoded_share::decoded_share(decoded_share&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}

decoded_share& decoded_share::operator=(decoded_share&& other) noexcept {
  if (this != &other) {
    budget_held.fetch_sub(bytes_, std::memory_order_relaxed);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

decoded_share::~decoded_share() { budget_held.fetch_sub(bytes_, std::memory_order_relaxed); }

bool decoded_share::add(uint64_t width, uint64_t height, uint64_t frames) {
  if (!image_size_allowed(width, height, frames)) return false;
  // Within max_image_pixels the product cannot overflow.
  uint64_t bytes = width * height * frames * decoded_pixel_bytes;
  if (!budget_reserve(bytes)) {
    budget_refused = bytes;
    return false;
  }
  bytes_ += bytes;
  return true;
}

void set_decoded_image_budget(uint64_t bytes) { budget_set.store(bytes ? bytes : budget_by_default()); }

uint64_t decoded_image_budget() {
  uint64_t budget = budget_set.load();
  if (budget) return budget;
  uint64_t unset = 0;
  budget_set.compare_exchange_strong(unset, budget_by_default());
  return budget_set.load();
}

uint64_t decoded_image_bytes() { return budget_held.load(); }

uint64_t take_refused_share() { return std::exchange(budget_refused, 0); }

}  // namespace gool
