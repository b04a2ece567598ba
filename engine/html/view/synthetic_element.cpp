// A synthetic element: marked as engine-made structure and numbered apart from any children
// list, so that its parent's renumbering never touches it.
#include "html/view/synthetic_element.h"

namespace html {

namespace {

constexpr int32_t synthetic_index = -2;

}  // namespace

element_handle create_synthetic_element(uint32_t tag) {
  // The pseudo-element markers name no tag of their own.
  element_handle e(new element(element::normal_tag(tag)));
  e->internal_flags |= flag::synthetic_structure;
  e->set_index(synthetic_index);
  return e;
}

}  // namespace html
