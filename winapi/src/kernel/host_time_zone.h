// The zone in force: the one a test set, else the TZ environment variable when set, else the
// system's zone, read again whenever TZ changes.
#pragma once

#include <memory>

#include <unicode/uversion.h>

#include "windef.h"

U_NAMESPACE_BEGIN
class BasicTimeZone;
U_NAMESPACE_END

namespace winapi {

std::shared_ptr<const icu::BasicTimeZone> host_time_zone();
// Puts a zone named by its identifier ("Europe/Berlin") in force; an empty name returns to the
// environment's zone. False, changing nothing, for a name the zone data does not know.
bool set_host_time_zone(const char* id);

// Offset of local time from UTC in ticks at the given UTC moment.
LONGLONG local_offset_at(LONGLONG utc_ticks);
// The UTC moment of a local wall-clock reading (an ambiguous or skipped reading takes the
// earlier offset).
LONGLONG utc_from_local(LONGLONG local_ticks);

}  // namespace winapi
