// The script-expando part of a path, through which values holding a path reach scripts.
#include "gool/path.h"

namespace gool {

std::atomic<path::script_wrapper> path::script_wrap{nullptr};

bool path::query_by_type_name(tool::chars name, void** out) {
  if (name == tool::chars("script_expando.tool")) {
    *out = static_cast<tool::script_expando_interface*>(this);
    return true;
  }
  return resource_x<path>::query_by_type_name(name, out);
}

}  // namespace gool
