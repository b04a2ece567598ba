// The "nothing" answers of object proxies that carry no value of their own.
#include "xdomjs/runtime/object_proxy.h"

#include "tool/value/value.h"

namespace qjs {

tool::value object_proxy::get_item_at(uint32_t) { return tool::value(); }

tool::value object_proxy::call(const tool::value&, size_t, const tool::value*) { return tool::value(); }

}  // namespace qjs
