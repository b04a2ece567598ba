// The text flow's type identity.
#include "html/layout/text_flow.h"

namespace html::tflow {

const void* text_flow::text_flow_type_id() {
  static const char id = 0;
  return &id;
}

}  // namespace html::tflow
