// Media conditions of rules.
#include "html/css/media_condition.h"

#include "html/view/media_query.h"

namespace html {

bool media_condition_holds(view* v, document* d, tool::eval::conduit* condition) {
  bool holds = false;
  eval_media_query(v, d, condition, holds);
  return holds;
}

}  // namespace html
