// Appending to list values without touching arrays that other values share.
#include "tool/value/value_list.h"

#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace tool {

void append_to_list(value& target, const value& item) {
  if (target.is_undefined()) {
    target = item;
    return;
  }
  if (!target.is_array()) {
    value pair = value::make_array(0, value::list_space_4);
    pair.get_array()->items.push(target);
    target = std::move(pair);
  } else if (target.get_array()->get_ref_count() > 1) {
    target = value::make_array_of(target.array_items(), target.units());
  }
  target.get_array()->items.push(item);
}

}  // namespace tool
