// The levels entered, as the addresses of their objects (null for other values), innermost last.
#include "xdomjs/runtime/vnode_descent.h"

#include "tool/containers/array.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {
namespace {

thread_local tool::array<const void*> descent_chain;

}  // namespace

vnode_descent::vnode_descent(JSValueConst v) {
  const void* at = JS_IsObject(v) ? JS_VALUE_GET_PTR(v) : nullptr;
  if (descent_chain.length() >= max_vnode_depth) throw om::range_error("vnode tree too deep");
  if (at)
    for (const void* entered : descent_chain)
      if (entered == at) throw om::range_error("cyclic vnode tree");
  descent_chain.push(at);
}

vnode_descent::~vnode_descent() { descent_chain.pop(); }

}  // namespace qjs
