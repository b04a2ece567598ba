// The time zone a date or time control reads its values in: its element's "timezone"
// attribute, as an offset from UTC.
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace html {
class element;
}

namespace html::behavior {

// Absent, empty or "local": the machine's offset now; "utc" or "UTC": 0; "+hh:mm" or "-hh:mm"
// (white space allowed before the numbers): that offset in ticks; anything else 0.
int64_t zone_offset_of(const element* e);
// The same reading of an attribute's text.
int64_t parse_zone_offset(tool::wchars text);

}  // namespace html::behavior
