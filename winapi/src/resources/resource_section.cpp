// The section itself. The linker marks its bounds; reading through them, not through the
// array, keeps the compiler from folding the zeros it was compiled with into the reads.
#include "resources/resource_section.h"

extern "C" {
__attribute__((section("velko_resources"), used, aligned(16)))
const uint8_t velko_resource_section[winapi::resource_section_capacity] = {};
extern const uint8_t __start_velko_resources[];
extern const uint8_t __stop_velko_resources[];
}

namespace winapi {

std::span<const uint8_t> program_resource_section() {
  return {__start_velko_resources, __stop_velko_resources};
}

}  // namespace winapi
