// Reference counting and type queries of the resource base: the last release runs the final
// release, which deletes the object unless a class frees itself its own way.
#include "tool/resource.h"

#include <cstring>

namespace tool {

void resource::final_release() {
  before_final_release();
  delete this;
}

bool resource::is_type_named(chars name) const { return name == get_type_name(); }

chars resource::get_type_name() const { return chars("[native resource]"); }

bool resource::query_by_type_name(chars name, void** out) {
  if (name != get_type_name()) return false;
  *out = this;
  return true;
}

bool resource::query_named_asset(const value&, void**) { return false; }

}  // namespace tool
