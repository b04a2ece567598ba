// Media conditions of rules.
#include "html/css/media_condition.h"

#include "tool/eval/conduit.h"

namespace html {

bool media_condition_holds(view*, document*, tool::eval::conduit* condition) { return condition->cached_result; }

}  // namespace html
