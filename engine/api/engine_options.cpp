// The options live in atomics, so loader threads read them while the host sets them.
#include "api/engine_options.h"

#include <atomic>
#include <cstdint>

namespace engine_api {
namespace {

// Each value is atomic only by itself: a reader of two options can see one already changed and the
// other not yet.
struct kept_option {
  uint32_t number;
  std::atomic<uint64_t> value;
};

// The table never grows or moves, so a pointer from find_option stays valid and lookups need no
// lock. An option missing here can be neither stored nor read.
kept_option options_kept[] = {
    {option::connect_timeout, 10000},
    {option::unknown_authority, 1},
    {option::script_features, 0},
    {option::automation_root, 0},
    {option::direct_manipulation, 1},
    {option::largest_response, 128},
    {option::network_loader, 0},
    {option::debug_mode, 0},
    {option::composition_windows, 255},
    {option::client_connect_timeout, 30000},
    {option::client_idle_timeout, 60000},
    {option::client_total_timeout, 0},
};

std::atomic<uint64_t>* find_option(uint32_t number) {
  for (kept_option& o : options_kept)
    if (o.number == number) return &o.value;
  return nullptr;
}

}  // namespace

uint64_t get_engine_option(uint32_t option) {
  std::atomic<uint64_t>* v = find_option(option);
  return v ? v->load() : 0;
}

bool store_engine_option(uint32_t option, uint64_t value) {
  std::atomic<uint64_t>* v = find_option(option);
  if (v) v->store(value);
  return v != nullptr;
}

// The limit is tested before the shift, which would otherwise drop high bits. With a 32-bit size_t
// the limit is 4095: 4094 is still shifted, 4095 and above give SIZE_MAX.
size_t mebibytes_in_bytes(uint64_t mib) { return mib >= (SIZE_MAX >> 20) ? SIZE_MAX : size_t(mib) << 20; }

// The default of 128 gives 134,217,728 bytes.
size_t largest_response_bytes() { return mebibytes_in_bytes(get_engine_option(option::largest_response)); }

}  // namespace engine_api
