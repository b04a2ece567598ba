// The time zone an element's date and time controls show their moments in.
#pragma once

#include <cstdint>

namespace html {
class element;
}

namespace html::behavior {

// The element's own "timezone" attribute as an offset in ticks: absent, empty or "local" the
// machine's offset now, "utc" 0, [+|-]hours:minutes that offset; any other text 0.
int64_t zone_offset_of(const element* e);

}  // namespace html::behavior
