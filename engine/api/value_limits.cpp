#include "api/value_limits.h"

#include <unistd.h>

#include <cstdint>

#include "tool/value/value_objects.h"
#include "xdomjs/runtime/object_proxy.h"

namespace engine_api {

namespace {

// Items of undefined are written one by one, so an array larger than the machine's memory is
// refused before the allocator is asked: it could only fail or take every page there is.
bool countable_and_in_memory(size_t n) {
  if (n > size_t(INT32_MAX)) return false;
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return true;
  return n <= size_t(pages) / sizeof(tool::value) * size_t(page_size);
}

}  // namespace

bool make_undefined_array(size_t n, tool::value& out) {
  if (!countable_and_in_memory(n)) return false;
  tool::value made = tool::value::make_array(0);
  if (!made.get_array()->items.resize(n)) return false;
  out = std::move(made);
  return true;
}

bool room_for_one_more(const tool::value& array) {
  tool::array<tool::value>& items = array.get_array()->items;
  return countable_and_in_memory(items.length() + 1) && items.reserve(items.length() + 1);
}

const tool::array<uint8_t>* object_bytes(const tool::value& object) {
  thread_local tool::array<uint8_t> kept;
  qjs::object_proxy* proxy = object.get_object();
  tool::array<uint8_t> bytes;
  if (!proxy || !proxy->get_bytes(bytes)) return nullptr;
  kept = std::move(bytes);
  return &kept;
}

}  // namespace engine_api
