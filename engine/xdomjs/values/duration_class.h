// The script class "Duration": whole milliseconds, never negative, with the unit ("s" or "ms")
// the script gave, which only decides how it shows.
#pragma once

#include "quickjs.h"

namespace qjs {

void register_duration_class(JSContext* ctx);

}  // namespace qjs
