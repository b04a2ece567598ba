// The members of the Event prototype, in their order.
#pragma once

#include "quickjs.h"

namespace qjs {

const JSCFunctionListEntry* event_members(int& count);

}  // namespace qjs
