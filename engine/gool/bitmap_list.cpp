// Lookup in a named bitmap cache: a name seen for the first time gets its slot and its bitmap
// (or null) from the list's factory, all under the list's lock.
#include "gool/bitmap_list.h"

#include "gool/bitmap.h"

namespace gool {

bitmap_list::~bitmap_list() = default;

tool::handle<bitmap> bitmap_list::get(tool::wchars name, int flag) {
  tool::auto_lock guard(lock_);
  size_t known = names_.size();
  int64_t index = names_.get_index(name, true);
  if (index < 0) return nullptr;
  if (names_.size() != known) names_[size_t(index)] = create(name, flag);
  return names_[size_t(index)];
}

}  // namespace gool
