// The constant pool of a program, under the program's lock for every addition and read.
#include "tool/eval/conduit.h"

namespace tool::eval {

uint32_t conduit::add_constant(const value& v) {
  auto_lock guard(constants_.get_lock());
  return uint32_t(constants_.find_or_add(v));
}

value conduit::constant(uint32_t index) {
  auto_lock guard(constants_.get_lock());
  return constants_.item_at(int64_t(index));
}

}  // namespace tool::eval
