// The layout record's bookkeeping: dropping measured sizes, the settled-size test, and a block's
// list of layout children, which links each child to the block that places it.
#include "html/layout/layout_data.h"

#include "html/dom/dom_objects.h"
#include "html/dom/position_in.h"

namespace html {

const void* layout_data::layout_type_id() {
  // The address serves as the id, so the value is never read.
  static const char id = 0;
  return &id;
}

layout_data* layout_data::default_data() { return dom_objects::default_layout_data.get().ptr(); }

void layout_data::reset_layout() {
  set_up = false;
  // Forgetting the measured sizes also makes the next reuse_width_pass miss; the scroll state and
  // box sizes stay as they were.
  drop_intrinsic_sizes();
  cached.reset();
  if (positioned) positioned->clear();
}

int32_t layout_data::drop_intrinsic_sizes() {
  min_content_width = min_content_height = max_content_width = max_content_height = unset;
  return unset;
}

bool layout_data::has_settled_size() const {
  // One unknown size out of the four is enough to answer false, whatever the settled and laid-out
  // sizes say.
  if (min_content_width == unset || min_content_height == unset || max_content_width == unset ||
      max_content_height == unset)
    return false;
  return settled_width == laid_out_width && settled_height == laid_out_height;
}

bool layout_data::reuse_width_pass(int32_t w, int32_t vw) {
  // Both widths must match: after a pass with w 300 and vw 285, a call with 320 and 285 misses. A
  // miss leaves the minimum and maximum widths alone, but the caller must work out the heights
  // again.
  if (min_content_width != unset && min_content_height != unset && laid_out_width == vw && pass_width == w) return true;
  pass_width = w;
  laid_out_width = vw;
  laid_out_height = 0;
  min_content_height = max_content_height = unset;
  return false;
}

int32_t layout_data::append_layout_child(view*, element*, element*) { return unset; }

element* layout_data::next_layout_child(const element* child) const { return child->get_next_element_sibling(); }

element* layout_data::previous_layout_child(const element* child) const {
  return child->get_previous_element_sibling();
}

const void* block_layout_data::block_type_id() {
  static const char id = 0;
  return &id;
}

block_layout_data::~block_layout_data() { layout_children.release(); }

void block_layout_data::reset_layout() {
  // The owners are reset while the list still holds the children; once it is cleared they can't be
  // reached from here.
  for (size_t i = layout_children.length(); i-- > 0;) layout_children[i]->reset_owner();
  layout_children.clear();
  layout_data::reset_layout();
}

int32_t block_layout_data::append_layout_child(view* v, element* owner, element* child) {
  layout_children.push(element_handle(child));
  // Only a child without a parent gets the owner as its parent link; set_parent runs for every
  // child.
  if (!child->parent()) child->set_parent_link(owner);
  child->set_parent(owner);
  // Taken after the push, so the third child gets 2; the sibling lookups below pass it to
  // position_in.
  child->layout_index = int32_t(layout_children.length()) - 1;
  child->get_style(v);
  // The sizes measured before did not count this child.
  drop_intrinsic_sizes();
  return unset;
}

element* block_layout_data::next_layout_child(const element* child) const {
  int32_t i = position_in(layout_children, child, child->layout_index);
  // A negative position gives null, and so does the last child: with three children, position 2
  // fails 3 < 3.
  return i >= 0 && size_t(i) + 1 < layout_children.length() ? layout_children[size_t(i) + 1].ptr() : nullptr;
}

element* block_layout_data::previous_layout_child(const element* child) const {
  int32_t i = position_in(layout_children, child, child->layout_index);
  // Position 0 has nothing before it and gives null, like a negative one.
  return i > 0 ? layout_children[size_t(i) - 1].ptr() : nullptr;
}

}  // namespace html
