// Stack children sorted by z-index, then by document position.
#include "html/layout/stack_order.h"

#include <algorithm>

#include "html/style/style.h"
#include "tool/containers/sort_handles.h"

namespace html {

namespace {

// Each child's z-index and document index are packed into one integer, so that a single comparison
// orders the stack.
int64_t stack_key_of(const style* s, const element* child) {
  int32_t z = s && s->z_index != style::unset ? s->z_index : 0;
  z = std::clamp(z, int32_t(INT16_MIN), int32_t(INT16_MAX));
  // Multiplying keeps negative z-values in order, and the index fills the low 32 bits: z 2 at
  // index 5 gives 2 * 2^32 + 5.
  return int64_t(z) * (int64_t(1) << 32) + uint32_t(child->get_index());
}

}  // namespace

int64_t stack_order_key(view* v, element* child) { return stack_key_of(child->style_for_view(v), child); }

void order_stack_children(view* v, element_list& children) {
  for (const element_handle& c : children) c->ensure_style(v);
  tool::sort_handles(children.target(), [v](const element_handle& a, const element_handle& b) {
    return stack_order_key(v, a.ptr()) < stack_order_key(v, b.ptr());
  });
}

}  // namespace html
